/*
 * Builds one world's buildings and facilities, hands out its build ids and picks the queued item
 * with the lowest id as the current build. Ids carry the queue order: TakeBuildID gives rising
 * numbers, ReserveBuildID lifts the counter past an id already in use, and GetBuildData compares
 * them across both queues.
 */
#include "model/factory/FactoryInfo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/Analytics.h"
#include "model/ModelSaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"

int32_t TakeBuildID(FactoryInfo* world) {
    // Only a doctored save gets here; the ids then repeat, which keeps the queue usable.
    if (world->BuildID == INT32_MAX) {
        engine::Log::Error("Build ids of world " + std::to_string(world->WorldID) + " have run out");
        return INT32_MAX;
    }
    return world->BuildID++;
}

void ReserveBuildID(FactoryInfo* world, int32_t usedId) {
    // The counter only rises: at 4, a used id of 7 moves it to 8 and a used id of 2 leaves it.
    // INT32_MAX is skipped because adding 1 would overflow.
    if (usedId < INT32_MAX) world->BuildID = std::max(world->BuildID, usedId + 1);
}

FactoryInfo::FactoryInfo(int32_t WorldID, int32_t FactoryID) : WorldID(WorldID), FactoryID(FactoryID) {
    // Both objects are built before the unlock flag is read, so IsUnlock() is still false while
    // they are constructed.
    buildingInfo = std::make_unique<BuildingInfo>(this);
    facilityInfo = std::make_unique<FacilityInfo>(this);
    m_isUnlock = LocalSave::GetBool(SaveKeys::FactoryInfo::UnlockKey(WorldID), false);
    if (WorldID == 1) UnLockWorld();
}

// Defined here because unique_ptr needs the complete BuildingInfo and FacilityInfo types to delete
// them.
FactoryInfo::~FactoryInfo() = default;

std::string FactoryInfo::GetSaveKey(const std::string& key) const {
    return SaveKeys::FactoryInfoKey(key, WorldID);
}

void FactoryInfo::SetIsUnlock(bool value) {
    m_isUnlock = value;
    LocalSave::SetBool(SaveKeys::FactoryInfo::UnlockKey(WorldID), value);
}

void FactoryInfo::Update(float dt) {
    buildingInfo->Update(dt);
    facilityInfo->Update(dt);
}

IBuildData* FactoryInfo::GetBuildData() {
    IBuildData* pick = nullptr;
    for (FacilityData* facility : facilityInfo->ListSchedule)
        if (!pick || facility->BuildID < pick->BuildID) pick = facility;
    for (BuildingItemData* part : buildingInfo->ListSchedule)
        if (!pick || part->BuildID < pick->BuildID) pick = part;
    if (pick != curBuildData) {
        // Stored before the state change and the message, so a handler that calls GetBuildData
        // again finds the pick already current and does not repeat them.
        curBuildData = pick;
        if (pick) {
            BuildItemData* item = pick->GetBuildItem();
            if (item->State() != BuildingState::WaitBuildOver) {
                item->SetState(BuildingState::Building);
                Send::SendMsg(SendType::RefreshBuildUI, {MsgArg(pick)});
                // With nothing left to deliver (a cost of 0) no delivery would ever start the wait.
                item->CheckCount();
            }
        }
    }
    return pick;
}

void FactoryInfo::UnLockWorld() {
    // The constructor calls this for world 1 on every start; the stored flag keeps the event from
    // being sent again.
    if (m_isUnlock) return;
    SetIsUnlock(true);
    Analytics::Get().Event("UnlockWorld", {{"WorldID", EventValue(WorldID)}});
}
