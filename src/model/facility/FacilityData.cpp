/*
 * Runs one facility through its levels and keeps the level in the local save. StartBuild marks the
 * build item Building and queues it; BuildComplete raises the level, reprices the materials,
 * clears the deliveries and takes it out of the queue. The level, the item's state and the
 * material counts are saved under separate keys, so the constructor checks the level's range and
 * that the state agrees with it. InitData must be called on the finished object to set the costs,
 * as a virtual call from the constructor would not reach a subclass.
 */
#include "model/facility/FacilityData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefFacilityData.h"

// facilityInfo must be non-null with its factoryInfo already set, because every save key here
// needs the world id.
FacilityData::FacilityData(const RefFacilityData* RefData, FacilityInfo* facilityInfo)
    : RefData(RefData), facilityInfo(facilityInfo), factoryInfo(facilityInfo->factoryInfo) {
    BuildType = ::BuildType::Facility;
    const std::string levelKey = SaveKeys::FacilityData::LevelKey(RefData->Index, factoryInfo->WorldID);
    m_Level = LocalSave::GetInt(levelKey, RefData->DefUnlock ? 1 : 0);
    // A negative MaxLevel counts as 0, since std::clamp needs its low bound no higher than its
    // high one. With MaxLevel 5, a saved 7 becomes 5 and a saved -2 becomes 0. Only the member is
    // corrected; the store changes at the next SetLevel.
    const int32_t top = std::max(RefData->MaxLevel, 0);
    if (m_Level < 0 || m_Level > top) {
        int32_t fixed = std::clamp(m_Level, 0, top);
        engine::Log::Error("Saved level " + std::to_string(m_Level) + " under " + levelKey +
                           " is outside 0.." + std::to_string(top) + "; using " + std::to_string(fixed));
        m_Level = fixed;
    }
    const BuildingState defaultState = RefData->DefUnlock ? BuildingState::BuildOver : BuildingState::Lock;
    buildItemData = std::make_unique<::BuildItemData>(
        SaveKeys::BuildItemData::FacilityStateKey(RefData->Index, factoryInfo->WorldID),
        ::BuildType::Facility, RefData->BuildTime, static_cast<int32_t>(defaultState));
    buildItemData->owner = this;
    // A built level whose state reads as never built (a damaged or partly restored save) would keep
    // every building that waits for this facility locked for good.
    if (m_Level > 0 && buildItemData->State() == BuildingState::Lock) {
        engine::Log::Error("Saved state under " +
                           SaveKeys::BuildItemData::FacilityStateKey(RefData->Index, factoryInfo->WorldID) +
                           " says never built although the level is " + std::to_string(m_Level) +
                           "; counting it as built");
        buildItemData->SetState(BuildingState::BuildOver);
    }
    InitBuildData();
}

FacilityData::~FacilityData() = default;

void FacilityData::InitBuildData() {
    const std::string saveKeyBase =
        SaveKeys::BuildCurrencyData::FacilityCurrencyBase(RefData->Index, factoryInfo->WorldID);
    for (const ConsumableData& data : RefData->ListConsumable)
        buildItemData->AddBuildCurrencyData(data, saveKeyBase);
}

void FacilityData::InitData() { SetLevelData(); }

void FacilityData::SetLevelData() {
    // The level already reached prices the next one: base 10 and add 5 at level 2 cost 20 units
    // for level 3. Call this after each level change.
    for (const auto& [type, data] : buildItemData->BuildDataDic) data->SetCost(m_Level);
}

std::string FacilityData::GetSaveKey(const std::string& key) const {
    return SaveKeys::FacilityDataKey(key, RefData->Index, factoryInfo->WorldID);
}

std::string FacilityData::GetIconName() const { return "M" + RefData->Icon; }

int32_t FacilityData::RowIndex() const { return RefData->Index; }

// Saves at once but leaves the costs alone, so both completion paths follow it with SetLevelData.
void FacilityData::SetLevel(int32_t value) {
    m_Level = value;
    LocalSave::SetInt(SaveKeys::FacilityData::LevelKey(RefData->Index, factoryInfo->WorldID), value);
}

// Counts deliveries, not the finishing wait: 12 of 20 units gives 0.6.
float FacilityData::GetProgress() { return buildItemData->GetProgress(); }

bool FacilityData::IsMaxLevel() const { return m_Level >= RefData->MaxLevel; }

bool FacilityData::IsCanBuild() {
    return m_Level < RefData->MaxLevel && IsPreBuildUnLock() && IsLevelCanBuild();
}

bool FacilityData::IsPreBuildUnLock() const {
    if (RefData->Prebuilding == BuildingType::None) return true;
    return factoryInfo->buildingInfo->IsBuildingTypeUnLockAll(RefData->Prebuilding, true);
}

bool FacilityData::IsLevelCanBuild() const {
    const int32_t least = facilityInfo->GetMiniFacilityLevel();
    // While the least level is 0, only facilities still at 0 may build. After that a facility may
    // start while less than 3 above the least: with least 2, level 4 may build and level 5 may
    // not. The 64-bit subtraction cannot overflow.
    if (least == 0) return m_Level == 0;
    return static_cast<int64_t>(m_Level) - least < 3;
}

bool FacilityData::StartBuild() {
    if (!IsCanBuild()) return false;
    // A level already under way keeps its state: setting a finished delivery back to Building would
    // leave nothing to deliver and nothing to wait for, and the queue would wait on it for ever.
    const BuildingState state = buildItemData->State();
    // IsCanBuild looks at neither queue nor state, so both are tested here. An item in state
    // Building but absent from the queue passes and is queued again.
    if (facilityInfo->IsInSchedule(this) || state == BuildingState::WaitBuildOver) {
        engine::Log::Error("StartBuild: " + EnumName(RefData->FacilityType) + " is already " +
                           (state == BuildingState::WaitBuildOver ? "waiting out its build time" : "queued") +
                           "; order ignored");
        return false;
    }
    buildItemData->SetState(BuildingState::Building);
    facilityInfo->AddSchedule(this);
    Send::SendMsg(SendType::ShowBuildUI, {MsgArg(buildItemData.get())});
    Send::SendMsg(SendType::RefreshBuildStateView, {MsgArg(buildItemData.get())});
    return true;
}

void FacilityData::BuildEnd() { Send::SendMsg(SendType::RefreshBuildUI); }

void FacilityData::BuildComplete() {
    buildItemData->SetState(BuildingState::BuildOver);
    // The level goes up first because SetLevelData prices from it, and ReSetBuild then works out
    // what is left from the new cost. FacilityLevelChange follows, so its receivers see the new
    // level with empty deliveries.
    SetLevel(m_Level + 1);
    SetLevelData();
    ReSetBuild();
    Send::SendMsg(SendType::FacilityLevelChange, {MsgArg(RefData->FacilityType)});
    facilityInfo->RemoveSchedule(this);
    Send::SendMsg(SendType::RefreshNextSchedule);
    Send::SendMsg(SendType::RefreshBuildUI);
}

void FacilityData::ReSetBuild() {
    for (const auto& [type, data] : buildItemData->BuildDataDic) {
        // Reservations are cleared first because SetBuildCount also works out what is left to
        // reserve. It does nothing when the count is already 0, so SetLeftCount is called as well;
        // otherwise the amount left would still belong to the old cost.
        data->TaskCount = 0;
        data->SetBuildCount(0);
        data->SetLeftCount();
    }
}

// Tells whether workers have anything left to reserve, not whether all has arrived: cost 20 with
// 12 delivered and 8 reserved is already true. No materials also gives true.
bool FacilityData::IsAllTaskComplete() const {
    for (const auto& [type, data] : buildItemData->BuildDataDic)
        if (data->TaskLeftCount > 0) return false;
    return true;
}

void FacilityData::BuildAll() {
    // Follows the order of BuildComplete, but the facility need not be queued.
    buildItemData->SetState(BuildingState::BuildOver);
    SetLevel(m_Level + 1);
    SetLevelData();
    // The next level starts from nothing delivered, as after a normal completion.
    ReSetBuild();
    Send::SendMsg(SendType::FacilityLevelChange, {MsgArg(RefData->FacilityType)});
    // A completed level left in the queue would be taken up again as the current build.
    if (facilityInfo->IsInSchedule(this)) {
        facilityInfo->RemoveSchedule(this);
        Send::SendMsg(SendType::RefreshNextSchedule);
    }
}
