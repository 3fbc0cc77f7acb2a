#pragma once
// FacilityData: one facility of a world (a material point, a machine or the portal) with its level.
// Each level is one build: queued, supplied, waited out; the level sets the next level's cost.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ModelSaveKeys.h"
#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"

class FacilityInfo;
class FactoryInfo;
class RefFacilityData;

class FacilityData : public IBuildData {
public:
    static constexpr const char* LEVEL_KEY = SaveKeys::FacilityData::FACILITY_LEVEL;

    FacilityData(const RefFacilityData* RefData, FacilityInfo* facilityInfo);
    ~FacilityData() override;

    float GetProgress() override;
    bool IsCanBuild() override;
    ::BuildItemData* GetBuildItem() override { return buildItemData.get(); }
    // Costs (and, in subclasses, capacity and production time) of the current level.
    virtual void InitData();
    virtual void SetLevelData();

    // One requirement per row material, saved under GetSaveKey("Facility").
    void InitBuildData();
    // "{key}_FacilityData_{Index}_{world}".
    std::string GetSaveKey(const std::string& key) const;
    std::string GetIconName() const;
    // The row's Index: the facility's identity in store keys and queue lists.
    int32_t RowIndex() const;
    bool IsMaxLevel() const;
    // No prerequisite building, or every structural part of it is complete.
    bool IsPreBuildUnLock() const;
    // Facilities advance together: see FacilityInfo::GetMiniFacilityLevel.
    bool IsLevelCanBuild() const;
    // The player's order to upgrade: Building, queued, ShowBuildUI, RefreshBuildStateView. Refused (false,
    // logged) while the level is queued or waiting out its build time.
    bool StartBuild();
    // The workers' delivery callback: RefreshBuildUI.
    void BuildEnd();
    // The level is reached: level + 1, next level's data, deliveries cleared, FacilityLevelChange,
    // leaves the queue, RefreshNextSchedule, RefreshBuildUI.
    void BuildComplete();
    // Every material's deliveries and reservations back to 0.
    void ReSetBuild();
    bool IsAllTaskComplete() const;
    // Developer completion of one level: the next level starts empty and the facility leaves the queue.
    void BuildAll();

    int32_t Level() const { return m_Level; }
    void SetLevel(int32_t value);

    const RefFacilityData* RefData;
    FacilityInfo* facilityInfo;
    FactoryInfo* factoryInfo;
    std::unique_ptr<::BuildItemData> buildItemData;
    // Production period in seconds.
    float CreateTime = 1.0f;
    bool isNew = true;

private:
    int32_t m_Level = 0;
};
