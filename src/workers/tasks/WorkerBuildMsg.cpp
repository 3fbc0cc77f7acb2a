/*
 * Picks the next job for one worker and keeps its reservations balanced. GetData finds the current
 * build and SearchBuild works out whether to deliver finished material or first haul its raw
 * material; neither reserves anything. At the store, ClaimAtStore repeats the search and reserves
 * units, which leave one by one through TakeUnit and reach the build through CreditUnit.
 * ReleaseStoreClaim undoes the untaken part at the store and EndTask the unfilled part at the
 * build, so a job cut short needs both.
 */
#include "workers/tasks/WorkerBuildMsg.h"

#include <algorithm>

#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityRules.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"

WorkerBuildMsg::WorkerBuildMsg(std::string id, std::function<int()> bagMax)
    : workerID(std::move(id)), bagNumMax(std::move(bagMax)) {}

::FacilityStorageData* WorkerBuildMsg::StoreOf(EnumCurrencyType material) {
    // The lookup goes through curFactoryInfo on each call, so the same material can give another
    // store once the current world changes.
    FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
    return f && f->facilityInfo && FacilityRules::IsMaterial(material) ? f->facilityInfo->GetStorage(material)
                                                                       : nullptr;
}

int WorkerBuildMsg::Available(EnumCurrencyType material) {
    ::FacilityStorageData* s = StoreOf(material);
    return s ? s->GetStorageNum() : 0;
}

void WorkerBuildMsg::GetData() {
    IBuildData = GetBuildData();
    if (IBuildData) {
        buildType = IBuildData->BuildType;
        // The cast gives null when the object is not of the type its BuildType names; RefreshItem
        // then yields no item and the search stops. The pointer of the other kind keeps its old
        // value, which goes unread because RefreshItem chooses by buildType.
        if (buildType == BuildType::Building)
            buildingData = dynamic_cast<BuildingItemData*>(IBuildData);
        else
            facilityData = dynamic_cast<::FacilityData*>(IBuildData);
    }
    SearchBuild();
}

::IBuildData* WorkerBuildMsg::GetBuildData() {
    FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
    return f ? f->GetBuildData() : nullptr;
}

BuildItemData* WorkerBuildMsg::RefreshItem() {
    if (buildType == BuildType::Building)
        buildItemData = buildingData ? buildingData->GetCanUseBuildItemData() : nullptr;
    else
        buildItemData = facilityData ? facilityData->buildItemData.get() : nullptr;
    return buildItemData;
}

void WorkerBuildMsg::SearchBuild() {
    if (!IBuildData) return;
    if (!RefreshItem()) return;
    buildData = buildItemData->GetCanUseCurrencyData();
    if (!buildData) return;
    buildMsgState = BuildMsgState::None;
    BuildEnumCurrencyType = buildData->CurrencyType;
    const int cap = BagNumMax();
    // A raw material, or one no facility makes (none to be had): what its store holds.
    storageNum = Available(BuildEnumCurrencyType);
    const EnumCurrencyType raw = FacilityRules::RawOf(BuildEnumCurrencyType);
    if (raw == EnumCurrencyType::None || storageNum != 0) return;
    // Nothing made yet: carry its raw material to the machine first.
    ProgressCurrencyType = raw;
    // With a bag of 5, an empty processed store and 3 raw units free, progressNum becomes 3 and
    // HaveProgressTask answers true.
    progressNum = std::min(cap, Available(raw));
}

void WorkerBuildMsg::UseBuild() {
    if (!RefreshItem()) return;
    buildData = buildItemData->GetCanUseCurrencyData();
    if (!buildData) return;
    buildMsgState = BuildMsgState::Build;
    // The smallest limit wins: a bag of 5, 8 units in store and 3 still wanted give 3, and the
    // next step lowers that to 2 if only 2 are free by now. The outer max keeps a negative count
    // out of the claim.
    taskNum = std::max(0, std::min({BagNumMax(), storageNum, buildData->TaskLeftCount}));
    // The store may have less than the search saw (another worker was quicker).
    taskNum = std::min(taskNum, Available(BuildEnumCurrencyType));
    // The same number is reserved twice, on the build's requirement here and on the store through
    // AddTaskNum; owed tracks the first and claimLeft the second.
    buildData->AddTaskCount(taskNum);
    owed = taskNum;
    AddTaskNum(taskNum);
}

// The argument is unused: the amount comes from the taskNum field, which must be set before the
// call.
void WorkerBuildMsg::AddTaskNum(int) {
    if (::FacilityStorageData* s = StoreOf(BuildEnumCurrencyType)) s->AddTaskStorage(taskNum);
}

void WorkerBuildMsg::UseProgress() {
    // ClaimAtStore reads a null here as nothing reserved, so the pointer is cleared before the
    // early returns.
    FacilityStorageData = nullptr;
    if (!RefreshItem()) return;
    buildData = buildItemData->GetCanUseCurrencyData();
    buildMsgState = BuildMsgState::Progress;
    const EnumCurrencyType raw = FacilityRules::RawOf(BuildEnumCurrencyType);
    if (raw == EnumCurrencyType::None) return;
    storageNum = Available(BuildEnumCurrencyType);
    if (storageNum != 0) return;
    ProgressCurrencyType = raw;
    FacilityStorageData = StoreOf(raw);
    progressNum = std::min(BagNumMax(), Available(raw));
    if (FacilityStorageData) FacilityStorageData->AddTaskStorage(progressNum);
}

bool WorkerBuildMsg::HaveProgressTask() const {
    return progressNum != 0 && ProgressCurrencyType != EnumCurrencyType::None && storageNum == 0;
}

bool WorkerBuildMsg::HaveBuildTask(BuildType type) const {
    return buildType == type && progressNum <= 0 && storageNum != 0 && IBuildData != nullptr;
}

void WorkerBuildMsg::BuildEnd() {
    IBuildData = nullptr;
    BuildEnumCurrencyType = EnumCurrencyType::None;
    ProgressCurrencyType = EnumCurrencyType::None;
    storageNum = 0;
    progressNum = 0;
}

int WorkerBuildMsg::ClaimAtStore(::FacilityStorageData* store, bool isProgress) {
    // SearchBuild overwrites BuildEnumCurrencyType, so the material the worker came for is saved
    // first.
    const EnumCurrencyType before = BuildEnumCurrencyType;
    SearchBuild();
    int getNum = 0;
    // The build may have moved on while the worker walked: it only claims what it came for.
    if (before == BuildEnumCurrencyType && buildItemData && buildData) {
        if (isProgress) {
            UseProgress();
            // Raw units were reserved only if the processed store is still empty.
            getNum = FacilityStorageData ? progressNum : 0;
        } else {
            UseBuild();
            getNum = buildMsgState == BuildMsgState::Build ? taskNum : 0;
        }
    }
    // UseBuild and UseProgress reserve at the store StoreOf finds, while units are later taken
    // from `store`, so the caller has to pass the store of the claimed material.
    claimStore = getNum != 0 ? store : nullptr;
    claimLeft = getNum;
    return getNum;
}

bool WorkerBuildMsg::CanTakeUnit() const { return claimLeft > 0 && claimStore && claimStore->Storage() > 0; }

void WorkerBuildMsg::TakeUnit() {
    if (!CanTakeUnit()) return;
    claimStore->AddStorage(-1, true);
    // Stock and promise drop together, since a unit in the bag is no longer in the store to be
    // promised.
    claimStore->AddTaskStorage(-1);
    --claimLeft;
}

// For a delivery, owed is left alone: after a claim of 4 with 1 taken, 3 are released at the store
// and taskNum becomes 1, but owed stays 4 until units are credited or EndTask runs. A second call
// finds claimLeft at 0 and returns false.
bool WorkerBuildMsg::ReleaseStoreClaim(bool isProgress) {
    const int left = claimLeft;
    if (left > 0) {
        // Claimed at the store and never taken: the promise is withdrawn, the stock stays.
        if (claimStore) claimStore->AddTaskStorage(-left);
        if (isProgress)
            progressNum = std::max(0, progressNum - left);
        else
            taskNum = std::max(0, taskNum - left);
    }
    claimStore = nullptr;
    claimLeft = 0;
    return left > 0;
}

void WorkerBuildMsg::CreditUnit(BuildItemData* item, EnumCurrencyType material,
                                const std::function<void()>& onComplete) {
    if (owed > 0) --owed;
    if (item) item->AddCurrency(material, 1, onComplete);
}

::FacilityStorageData* WorkerBuildMsg::ReturnUnits(EnumCurrencyType material, int count) {
    if (count <= 0) return nullptr;
    ::FacilityStorageData* s = StoreOf(material);
    // Only the stock grows, because TakeUnit already withdrew the promise for each unit it took.
    if (s) s->AddStorage(count, false);
    return s;
}

void WorkerBuildMsg::EndTask() {
    // A delivery that ended early gives its unfilled claim back to the build.
    if (owed > 0 && buildData && buildItemData && buildItemData->State() == BuildingState::Building)
        buildData->AddTaskCount(-owed);
    // With owed at zero, a second EndTask leaves the requirement's count alone.
    owed = 0;
    BuildEnd();
}
