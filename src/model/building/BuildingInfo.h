#pragma once
// BuildingInfo: the buildings and parts of one world, its building queue and its building grade.
// Buildings are offered from their grade on; the grade rises when every structural part of every
// building of the current grade is complete.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/refdata/OrderedMap.h"
#include "model/ModelEnums.h"
#include "model/ModelSaveKeys.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingItemData.h"
#include "model/schedule/ScheduleList.h"

class FactoryInfo;

class BuildingInfo : public ScheduleList<BuildingItemData> {
public:
    static constexpr const char* str_Grade = SaveKeys::BuildingInfo::str_Building_Grade;

    // Reads the grade, builds the parts, restores the queue, then RefreshUsefulData and CheckGrade.
    explicit BuildingInfo(FactoryInfo* factoryInfo);
    ~BuildingInfo();
    BuildingInfo(const BuildingInfo&) = delete;
    BuildingInfo& operator=(const BuildingInfo&) = delete;

    void InitData();
    // "{key}_{world}".
    std::string GetSaveKey(const std::string& key) const;
    // Every part's finishing wait in table order, then the extra queue slots.
    void Update(float dt);
    // Part of the CheckBuildEnd handling: a completed part leaves the queue and may raise the grade.
    void CheckBuildEnd(::BuildItemData* buildItemData);

    BuildingItemData* GetBuildingDataFromBuildItem(const ::BuildItemData* buildItemData) const;
    BuildingItemData* GetBuildingDataByID(int32_t index) const;
    BuildingData* GetBuildingData(BuildingType type) const;

    // Every part (only the structural ones with isUseInfrastructure) of the building is complete; true
    // for a building this world does not have.
    bool IsBuildingTypeUnLockAll(BuildingType buildingType, bool isUseInfrastructure) const;
    bool IsBuildingTypeFrastructureUnlockAll(BuildingType buildingType) const {
        return IsBuildingTypeUnLockAll(buildingType, true);
    }
    // Complete parts over all parts (1 for a world without parts).
    float GetBuildProgress() const;
    bool IsUnlockAll() const;
    // Some part can be queued now.
    bool CanBuild() const;
    bool IsCanBuild(BuildingItemData* part) const;
    bool IsBuilding() const;
    void RefreshUsefulData();
    // Raises the grade by one when every structural part of the current grade's buildings is done.
    void CheckGrade();
    // Developer operations.
    void UnLockFirst();
    void UnLockAll();
    // Writes the queue lists.
    void SaveData() const { SaveSchedule(); }

    int32_t Grade() const { return m_Grade; }
    void SetGrade(int32_t value);

    FactoryInfo* factoryInfo;
    Tallow::OrderedMap<BuildingType, BuildingData*> BuildingDataDic;
    Tallow::OrderedMap<BuildingType, std::vector<BuildingUnlockedItem>> BuildingListData;
    std::vector<BuildingData*> BuildingDataList;
    std::vector<BuildingData*> BuildingDataListUseful;
    std::vector<BuildingItemData*> BuildingItemDataListUseful;
    Tallow::OrderedMap<BuildingData*, std::vector<BuildingItemData*>> BuildingItemDataDicUseful;
    Tallow::OrderedMap<BuildingUnlockedItem, BuildingItemData*> BuildingItemDataDic;
    std::vector<BuildingItemData*> BuildingItemDataList;

private:
    void CompleteForDeveloper(BuildingItemData* part);

    int32_t m_Grade = 0;
    std::vector<std::unique_ptr<BuildingData>> ownedBuildings_;
    std::vector<std::unique_ptr<BuildingItemData>> ownedParts_;
    std::unordered_map<const ::BuildItemData*, BuildingItemData*> byBuildItem_;
    std::unordered_map<int32_t, BuildingItemData*> byIndex_;
};
