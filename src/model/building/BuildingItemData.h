#pragma once
// BuildingItemData: one part of a building (frame, floor, wall, door, equipment …), queued and built
// on its own. Structural parts follow each other in table order; equipment follows the structure.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"

class BuildingData;
class BuildingInfo;
class FactoryInfo;
class RefBuildingItemData;

class BuildingItemData : public IBuildData {
public:
    BuildingItemData(BuildingData* buildingData, const RefBuildingItemData* RefData);

    // The part's requirement: each row material times BuildCount, saved under the part's state key.
    void InitBuildData();
    // Cost = base x BuildCount.
    void SetLevelData();
    // "{key}_BuildingItemData_{Index}_{world}".
    std::string GetSaveKey(const std::string& key) const;
    std::string GetIconName() const;
    // The row's Index: the part's identity in store keys and queue lists.
    int32_t RowIndex() const;

    float GetProgress() override;
    bool IsCanBuild() override;
    ::BuildItemData* GetBuildItem() override { return BuildItemData.get(); }

    // The visible build step: progress x MaxLevel, truncated.
    int32_t GetLevel();
    // The step shown once `offsetNum` more units have arrived.
    int32_t GetLevel(int32_t offsetNum);
    bool IsMax() const;
    bool IsAllTaskComplete() const { return IsMax(); }
    // No prerequisite facility, or it has finished its current build in this part's world.
    bool IsPreBuildUnLock() const;

    // The player's order: queues the part (ShowBuildUI, RefreshBuildStateView); false if it cannot be built.
    bool StartBuild();
    // For a worker looking for a delivery target: none when nothing is left to reserve; otherwise the part
    // is taken up (SetBuilding) and its build item returned.
    ::BuildItemData* GetCanUseBuildItemData();
    // Lock -> Building, with ShowBuildUI and RefreshBuildStateView.
    void SetBuilding(::BuildItemData* buildItemData);
    // The workers' delivery callback: RefreshBuildUI.
    void BuildEnd();
    // Leaves the queue; RefreshTutorial, RefreshNextSchedule, RefreshBuildUI.
    void BuildComplete();
    // Developer completion.
    void BuildAll();

    int32_t ItemID = 0;
    BuildingData* buildingData;
    BuildingInfo* buildingInfo;
    FactoryInfo* factoryInfo;
    const RefBuildingItemData* RefData;
    std::unique_ptr<::BuildItemData> BuildItemData;
    std::vector<EnumCurrencyType> EnumCurrencyTypes;
    int32_t MaxLevel = 0;
    bool isNew = true;
};
