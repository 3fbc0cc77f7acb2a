#pragma once
// WorkerBuildMsg: one worker's task record. It asks the current world what to build next, chooses the
// requirement and the store that serves it, and keeps the claims the worker holds: units promised to the
// build, units promised out of a store, units still owed to the build. Every claim it makes it can give
// back, so a task cut short leaves no count behind. It knows nothing of the scene: the worker's figure and
// walks are the view's business.

#include <cstdint>
#include <functional>
#include <string>

#include "model/ModelEnums.h"

class IBuildData;
class BuildingItemData;
class FacilityData;
class BuildItemData;
class BuildCurrencyData;
class FacilityStorageData;
class FacilityInfo;

enum class BuildMsgState : int32_t { None = 0, Progress = 1, Build = 2 };

class WorkerBuildMsg {
public:
    // `bagNumMax` gives the worker's bag capacity at the moment of a search or a claim.
    WorkerBuildMsg(std::string workerID, std::function<int()> bagNumMax);

    // The task search: the current build and what it needs next, without claiming anything.
    void GetData();
    ::IBuildData* GetBuildData();
    void SearchBuild();
    // Claims at the store: a delivery (units promised to the build and out of the store) or raw material
    // for processing (units promised out of the raw store).
    void UseBuild();
    void UseProgress();
    void AddTaskNum(int num);
    bool HaveProgressTask() const;
    bool HaveBuildTask(BuildType type) const;
    // Resets the search's findings (the claims are given back by EndTask).
    void BuildEnd();

    // Arrived at `store`: searches again and, when the same material is still wanted, claims. The units
    // to take one by one (0: nothing to do, the worker goes idle).
    int ClaimAtStore(::FacilityStorageData* store, bool isProgress);
    // A claimed unit can leave the store now (it holds stock).
    bool CanTakeUnit() const;
    // One claimed unit leaves the store for the bag.
    void TakeUnit();
    // The units claimed at the store and not taken are no longer promised; true when there were some.
    bool ReleaseStoreClaim(bool isProgress);
    // One carried unit landed at the build.
    void CreditUnit(BuildItemData* item, EnumCurrencyType material, const std::function<void()>& onComplete);
    // Units carried back to the store of their material; the store, or null when the world has none.
    ::FacilityStorageData* ReturnUnits(EnumCurrencyType material, int count);
    // The task is over: what is still owed to the build is no longer promised, and the record is reset.
    void EndTask();

    // The current world's store of a material; null for non-materials or a world without that store.
    static ::FacilityStorageData* StoreOf(EnumCurrencyType material);
    // Units of a material free to claim at its store.
    static int Available(EnumCurrencyType material);

    std::string workerID;
    std::function<int()> bagNumMax;

    ::IBuildData* IBuildData = nullptr;
    BuildType buildType = BuildType::Facility;
    BuildingItemData* buildingData = nullptr;
    FacilityData* facilityData = nullptr;
    BuildItemData* buildItemData = nullptr;
    BuildCurrencyData* buildData = nullptr;
    EnumCurrencyType BuildEnumCurrencyType = EnumCurrencyType::None;
    EnumCurrencyType ProgressCurrencyType = EnumCurrencyType::None;
    int taskNum = 0;
    int storageNum = 0;
    ::FacilityStorageData* FacilityStorageData = nullptr;
    int progressNum = 0;
    BuildMsgState buildMsgState = BuildMsgState::None;
    // Units claimed on the requirement by UseBuild and not credited yet; released if the task ends early.
    int owed = 0;
    // Units promised to this worker at a store and not taken yet.
    ::FacilityStorageData* claimStore = nullptr;
    int claimLeft = 0;

private:
    ::BuildItemData* RefreshItem();
    int BagNumMax() const { return bagNumMax ? bagNumMax() : 0; }
};
