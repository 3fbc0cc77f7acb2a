/*
 * Runs one building part from its material requirement to completion. The constructor creates a
 * build item that holds state and delivered materials, and most questions about progress are
 * answered from it. IsCanBuild decides the building order, StartBuild queues the part, and a
 * worker's request through GetCanUseBuildItemData moves it from Lock to Building. Once the state
 * is BuildOver, BuildComplete takes it off the queue.
 */
#include "model/building/BuildingItemData.h"

#include <algorithm>

#include "framework/msg/Send.h"
#include "model/ModelSaveKeys.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"

BuildingItemData::BuildingItemData(BuildingData* buildingData, const RefBuildingItemData* RefData)
    : buildingData(buildingData),
      buildingInfo(buildingData->buildingInfo),
      factoryInfo(buildingData->buildingInfo->factoryInfo),
      RefData(RefData),
      MaxLevel(RefData->BuildCount) {
    BuildType = ::BuildType::Building;
    InitBuildData();
    SetLevelData();
}

void BuildingItemData::InitBuildData() {
    BuildItemData = std::make_unique<::BuildItemData>(
        SaveKeys::BuildItemData::PartStateKey(RefData->Index, factoryInfo->WorldID), ::BuildType::Building,
        RefData->BuildTime, static_cast<int32_t>(BuildingState::Lock));
    // The build item keeps this part's address, so the part must not be moved or copied elsewhere;
    // BuildingInfo holds it behind a unique_ptr.
    BuildItemData->owner = this;
    for (const ConsumableData& row : RefData->ListConsumable) {
        // Works on a copy, because MulValue changes the data and the table row must keep its
        // amount for a single step.
        ConsumableData data = row;
        data.MulValue(MaxLevel);
        EnumCurrencyTypes.push_back(data.EnumCurrencyType);
        BuildItemData->AddBuildCurrencyData(data);
    }
}

void BuildingItemData::SetLevelData() {
    // Level 0 cancels the per-level addition, leaving the base already multiplied by MaxLevel.
    // This has to follow InitBuildData, which creates the entries.
    for (const auto& [type, data] : BuildItemData->BuildDataDic) data->SetCost(0);
}

std::string BuildingItemData::GetSaveKey(const std::string& key) const {
    return SaveKeys::BuildingItemDataKey(key, RefData->Index, factoryInfo->WorldID);
}

std::string BuildingItemData::GetIconName() const { return RefData->Icon; }

int32_t BuildingItemData::RowIndex() const { return RefData->Index; }

float BuildingItemData::GetProgress() { return BuildItemData->GetProgress(); }

int32_t BuildingItemData::GetLevel() {
    return static_cast<int32_t>(GetProgress() * static_cast<float>(MaxLevel));
}

int32_t BuildingItemData::GetLevel(int32_t offsetNum) {
    int64_t built = 0, cost = 0;
    for (const auto& [type, data] : BuildItemData->BuildDataDic) {
        built += data->BuildCount();
        cost += data->CostCount;
    }
    // A part that costs nothing counts as full, which also avoids dividing by zero. The cap below
    // keeps surplus units from going past MaxLevel.
    float p = cost > 0 ? static_cast<float>(offsetNum + built) / static_cast<float>(cost) : 1.0f;
    p = std::min(p, 1.0f);
    return static_cast<int32_t>(p * static_cast<float>(MaxLevel));
}

// Completion depends on the state alone: having all materials delivered is not enough while the
// state is still short of BuildOver.
bool BuildingItemData::IsMax() const { return BuildItemData->State() == BuildingState::BuildOver; }

bool BuildingItemData::IsPreBuildUnLock() const {
    const RefBuildingData* building = buildingData->config;
    if (!building || building->Prebuilding == FacilityType::None) return true;
    FacilityData* facility = factoryInfo->facilityInfo->GetFacilityDataByFacilityType(building->Prebuilding);
    // A world without that facility has nothing to wait for.
    if (!facility) return true;
    return facility->buildItemData->State() == BuildingState::BuildOver;
}

bool BuildingItemData::IsCanBuild() {
    if (IsMax()) return false;
    if (!IsPreBuildUnLock()) return false;
    if (RefData->IsInfrastructure) {
        // The first part has no predecessor. Any later structural part waits for the one just
        // before it, so ItemID 3 needs ItemID 2 to be complete.
        if (ItemID == 0) return true;
        const auto& parts = buildingData->buildingItemDatas;
        if (ItemID - 1 >= static_cast<int32_t>(parts.size())) return false;
        return parts[static_cast<size_t>(ItemID - 1)]->IsMax();
    }
    // Equipment waits for all structural parts of its building, but not for other equipment.
    return buildingInfo->IsBuildingTypeUnLockAll(RefData->BuildingType, true);
}

bool BuildingItemData::StartBuild() {
    if (!IsCanBuild()) return false;
    buildingInfo->AddSchedule(this);
    Send::SendMsg(SendType::ShowBuildUI, {MsgArg(BuildItemData.get())});
    Send::SendMsg(SendType::RefreshBuildStateView, {MsgArg(BuildItemData.get())});
    return true;
}

::BuildItemData* BuildingItemData::GetCanUseBuildItemData() {
    if (BuildItemData->IsAllTaskComplete()) return nullptr;
    SetBuilding(BuildItemData.get());
    return BuildItemData.get();
}

void BuildingItemData::SetBuilding(::BuildItemData* buildItemData) {
    // Acts only on the first call for a locked part. Later requests from workers find it in
    // Building and neither reset the state nor repeat the messages.
    if (!buildItemData || buildItemData->State() != BuildingState::Lock) return;
    buildItemData->SetState(BuildingState::Building);
    Send::SendMsg(SendType::ShowBuildUI, {MsgArg(buildItemData)});
    Send::SendMsg(SendType::RefreshBuildStateView, {MsgArg(buildItemData)});
}

void BuildingItemData::BuildEnd() { Send::SendMsg(SendType::RefreshBuildUI); }

void BuildingItemData::BuildComplete() {
    // Leaves the queue first, so that whoever reacts to the messages below finds it without this
    // part.
    buildingInfo->RemoveSchedule(this);
    Send::SendMsg(SendType::RefreshTutorial);
    Send::SendMsg(SendType::RefreshNextSchedule);
    Send::SendMsg(SendType::RefreshBuildUI);
}

void BuildingItemData::BuildAll() {
    BuildItemData->SetState(BuildingState::BuildOver);
    BuildItemData->DataMax();
}
