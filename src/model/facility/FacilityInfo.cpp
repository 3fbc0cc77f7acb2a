/*
 * Creates the facilities of one world from the facility rows, owns them, and indexes the same
 * objects by type, row index, build item and stored material. Update advances the waits; a
 * finished one comes back through CheckBuildEnd, is matched to its facility by the item's address
 * and completes the level. Whether a facility may grow also depends on the lowest level among the
 * others, so one level change can open or close orders elsewhere.
 */
#include "model/facility/FacilityInfo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "model/ModelSaveKeys.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefFacilityData.h"

namespace K = SaveKeys::FacilityInfo;

namespace {

// Types without a case become a plain FacilityData, which has a level and costs but no stock.
std::unique_ptr<FacilityData> MakeFacility(const RefFacilityData* row, FacilityInfo* owner) {
    switch (row->FacilityType) {
        case FacilityType::AlloyPoint:
        case FacilityType::ChipPoint:
        case FacilityType::EnergyBarPoint: return std::make_unique<FacilityStorageData>(row, owner);
        case FacilityType::PressingMachine:
        case FacilityType::PunchingMachine:
        case FacilityType::FortifyMachine:
        case FacilityType::PackagingMachine:
        case FacilityType::UpdaterMachine: return std::make_unique<MachineStorageData>(row, owner);
        case FacilityType::Portal: return std::make_unique<PortalData>(row, owner);
        default: return std::make_unique<FacilityData>(row, owner);
    }
}

}  // namespace

FacilityInfo::FacilityInfo(FactoryInfo* factoryInfo)
    : ScheduleList(factoryInfo, K::RecordListKey(factoryInfo->WorldID), K::BuildIdKey(factoryInfo->WorldID),
                   K::LeftTimeKey(factoryInfo->WorldID)),
      factoryInfo(factoryInfo) {
    // Has to run after factoryInfo is set, because each facility's constructor reads the world
    // through this object.
    InitData();
}

FacilityInfo::~FacilityInfo() = default;

std::string FacilityInfo::GetSaveKey(const std::string& key) const {
    return SaveKeys::WorldKey(key, factoryInfo->WorldID);
}

void FacilityInfo::InitData() {
    for (const auto& [index, row] : RefFacilityData::cacheMap) {
        owned_.push_back(MakeFacility(row.get(), this));
        FacilityData* facility = owned_.back().get();
        if (auto* store = dynamic_cast<FacilityStorageData*>(facility)) {
            // The first row that makes a material stays its store. A later one is still a full
            // facility, but GetStorage does not return it.
            if (!DicCurrencyData.TryAdd(store->EnumCurrencyType, store)) {
                engine::Log::Error("facilitydata: " + EnumName(store->EnumCurrencyType) +
                                   " is made by two facilities (Index " + std::to_string(index) +
                                   " ignored as its store)");
            }
        }
        facility->InitData();
        FacilityDataDic.Set(row->FacilityType, facility);
        FacilityDataList.push_back(facility);
        byBuildItem_[facility->buildItemData.get()] = facility;
        byIndex_[row->Index] = facility;
    }
    // Comes after the loop, because the saved queue is resolved through byIndex_.
    RestoreSchedule([this](int32_t index) { return GetFacilityDataByID(index); },
                    [](const FacilityData* facility) {
                        // A queued level is being built; BuildOver means it was reached after the save.
                        return facility->buildItemData->State() == BuildingState::BuildOver;
                    });
}

void FacilityInfo::Update(float dt) {
    for (FacilityData* facility : FacilityDataList) facility->buildItemData->Update(dt);
    UpdateQueueInfos(dt);
}

void FacilityInfo::CheckBuildEnd(::BuildItemData* buildItemData) {
    // Building parts end with the same message, and an item of another world is not in
    // byBuildItem_; both are passed over.
    if (!buildItemData || buildItemData->BuildType != ::BuildType::Facility) return;
    FacilityData* facility = GetBuildingDataFromBuildItem(buildItemData);
    if (facility && facility->IsAllTaskComplete()) facility->BuildComplete();
}

FacilityData* FacilityInfo::GetBuildingDataFromBuildItem(const ::BuildItemData* buildItemData) const {
    auto it = byBuildItem_.find(buildItemData);
    return it == byBuildItem_.end() ? nullptr : it->second;
}

FacilityData* FacilityInfo::GetFacilityDataByID(int32_t index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : it->second;
}

FacilityData* FacilityInfo::GetFacilityDataByFacilityType(FacilityType type) const {
    FacilityData* const* facility = FacilityDataDic.Find(type);
    return facility ? *facility : nullptr;
}

FacilityStorageData* FacilityInfo::GetStorage(EnumCurrencyType type) const {
    FacilityStorageData* const* store = DicCurrencyData.Find(type);
    return store ? *store : nullptr;
}

bool FacilityInfo::IsCanBuild(FacilityData* facility) const {
    // The facility's own test looks at level and prerequisite only, so the queue is checked here.
    return facility && facility->IsCanBuild() && !IsInSchedule(facility);
}

bool FacilityInfo::CanBuild() const {
    for (FacilityData* facility : FacilityDataList)
        if (IsCanBuild(facility)) return true;
    return false;
}

// A facility whose units are all reserved no longer counts, even while it is still Building and
// waits for deliveries.
bool FacilityInfo::IsBuilding() const {
    for (const FacilityData* facility : FacilityDataList)
        if (facility->buildItemData->State() == BuildingState::Building && !facility->IsAllTaskComplete())
            return true;
    return false;
}

int32_t FacilityInfo::GetMiniFacilityLevel() const {
    // Facilities at their highest level are left out, or one with a low maximum would hold back
    // the rest for good: levels 2 (of 2), 5 (of 10) and 7 (of 10) give 5.
    int32_t least = INT_MAX;
    for (const FacilityData* facility : FacilityDataList)
        if (!facility->IsMaxLevel()) least = std::min(least, facility->Level());
    return least;
}

void FacilityInfo::UnLockFirst() {
    std::vector<FacilityData*> order = FacilityDataList;
    // Works on a copy, so FacilityDataList keeps its table order. Buildable ones come first, then
    // the lower level, then the lower Index: with level 1 locked by its prerequisite and levels 2
    // and 3 buildable, level 2 is taken.
    std::stable_sort(order.begin(), order.end(), [](FacilityData* a, FacilityData* b) {
        const bool ca = a->IsCanBuild(), cb = b->IsCanBuild();
        if (ca != cb) return ca;
        if (a->Level() != b->Level()) return a->Level() < b->Level();
        return a->RefData->Index < b->RefData->Index;
    });
    // A buildable facility is sorted to the front if there is one, so testing the front is enough.
    if (order.empty() || !order.front()->IsCanBuild()) return;
    FacilityData* facility = order.front();
    facility->BuildAll();
    Send::SendMsg(SendType::RefreshFacilityView, {MsgArg(facility->RefData->FacilityType)});
}
