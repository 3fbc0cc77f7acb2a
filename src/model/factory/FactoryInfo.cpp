#include "model/factory/FactoryInfo.h"

#include <algorithm>

#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/ModelHooks.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryMgr.h"

int32_t TakeBuildID(FactoryInfo* world) { return world->BuildID++; }

void ReserveBuildID(FactoryInfo* world, int32_t usedId) {
    if (usedId < INT32_MAX) world->BuildID = std::max(world->BuildID, usedId + 1);
}

FactoryInfo::FactoryInfo(int32_t WorldID, int32_t FactoryID) : WorldID(WorldID), FactoryID(FactoryID) {
    buildingInfo = std::make_unique<BuildingInfo>(this);
    facilityInfo = std::make_unique<FacilityInfo>(this);
    m_isUnlock = LocalSave::GetBool(GetSaveKey(ISUNLOCK_KEY), false);
    if (WorldID == 1) UnLockWorld();
}

FactoryInfo::~FactoryInfo() = default;

std::string FactoryInfo::GetSaveKey(const std::string& key) const {
    return SaveKeys::FactoryInfoKey(key, WorldID);
}

void FactoryInfo::SetIsUnlock(bool value) {
    m_isUnlock = value;
    LocalSave::SetBool(GetSaveKey(ISUNLOCK_KEY), value);
}

void FactoryInfo::Update() {
    buildingInfo->Update();
    facilityInfo->Update();
}

IBuildData* FactoryInfo::GetBuildData() {
    FactoryInfo* world = FactoryMgr::CurrentWorldOr(this);
    IBuildData* pick = nullptr;
    for (FacilityData* facility : world->facilityInfo->ListSchedule)
        if (!pick || facility->BuildID < pick->BuildID) pick = facility;
    for (BuildingItemData* part : world->buildingInfo->ListSchedule)
        if (!pick || part->BuildID < pick->BuildID) pick = part;
    if (pick != curBuildData) {
        curBuildData = pick;
        if (pick) {
            BuildItemData* item = pick->GetBuildItem();
            if (item->State() != BuildingState::WaitBuildOver) {
                item->SetState(BuildingState::Building);
                Send::SendMsg(SendType::RefreshBuildUI, {MsgArg(pick)});
            }
        }
    }
    return pick;
}

void FactoryInfo::UnLockWorld() {
    if (m_isUnlock) return;
    SetIsUnlock(true);
    ModelHooks::Event("UnlockWorld", {{"WorldID", EventValue(WorldID)}});
}
