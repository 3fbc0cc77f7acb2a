#pragma once
// FacilityInfo: the facilities of one world (one per facility row) and the facility queue.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/refdata/OrderedMap.h"
#include "model/ModelEnums.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityStorageData.h"
#include "model/facility/MachineStorageData.h"
#include "model/facility/PortalData.h"
#include "model/schedule/ScheduleList.h"

class FactoryInfo;

class FacilityInfo : public ScheduleList<FacilityData> {
public:
    // Builds every facility and restores the facility queue.
    explicit FacilityInfo(FactoryInfo* factoryInfo);
    ~FacilityInfo();
    FacilityInfo(const FacilityInfo&) = delete;
    FacilityInfo& operator=(const FacilityInfo&) = delete;

    void InitData();
    // "{key}_{world}".
    std::string GetSaveKey(const std::string& key) const;
    // Every facility's finishing wait in table order, then the extra queue slots.
    void Update(float dt);
    // Part of the CheckBuildEnd handling: completes the level whose build item this is, once.
    void CheckBuildEnd(::BuildItemData* buildItemData);

    FacilityData* GetBuildingDataFromBuildItem(const ::BuildItemData* buildItemData) const;
    FacilityData* GetFacilityDataByID(int32_t index) const;
    FacilityData* GetFacilityDataByFacilityType(FacilityType type) const;
    // The store of a material: the point or machine that makes it; null for none.
    FacilityStorageData* GetStorage(EnumCurrencyType type) const;

    bool CanBuild() const;
    bool IsCanBuild(FacilityData* facility) const;
    // Some facility is being built and still has material to reserve.
    bool IsBuilding() const;
    // The lowest level among the facilities that can still grow; INT_MAX when none can.
    int32_t GetMiniFacilityLevel() const;
    // Developer operation: completes a level of the facility that most needs one.
    void UnLockFirst();
    void SaveData() const { SaveSchedule(); }

    FactoryInfo* factoryInfo;
    Tallow::OrderedMap<FacilityType, FacilityData*> FacilityDataDic;
    std::vector<FacilityData*> FacilityDataList;
    Tallow::OrderedMap<EnumCurrencyType, FacilityStorageData*> DicCurrencyData;

private:
    std::vector<std::unique_ptr<FacilityData>> owned_;
    std::unordered_map<const ::BuildItemData*, FacilityData*> byBuildItem_;
    std::unordered_map<int32_t, FacilityData*> byIndex_;
};
