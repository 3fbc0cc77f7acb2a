#include "model/factory/FactoryMgr.h"

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/building/BuildingInfo.h"
#include "model/builditem/CountMath.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefMap.h"

FactoryMgr::FactoryMgr() = default;
FactoryMgr::~FactoryMgr() = default;

void FactoryMgr::Init() {
    m_curFactoryID = LocalSave::GetInt(CURRENT_FACTORY_ID_KEY, 1);
    m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID_KEY, 1);
    if (m_curWorldID < 1) {
        engine::Log::Error("Saved world id " + std::to_string(m_curWorldID) +
                           " is not a world; using world 1");
        // This replaces the value in memory; the save keeps the old one until SetCurWorldID runs.
        m_curWorldID = 1;
    }
    curFactoryInfo = GetFactoryInfoFromID(m_curWorldID);
    InitMsg();
}

void FactoryMgr::InitMsg() {
    Send::RegisterMsg(SendType::TrySaveData, BroadcastCallBack(this, &FactoryMgr::OnTrySaveData));
    Send::RegisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &FactoryMgr::OnCheckBuildEnd));
}

void FactoryMgr::Update(float dt) {
    if (curFactoryInfo) curFactoryInfo->Update(dt);
}

FactoryInfo* FactoryMgr::GetFactoryInfoFromID(int32_t worldID) {
    auto it = factoryDic.find(worldID);
    if (it != factoryDic.end()) return it->second.get();
    return CreateFactoryInfo(worldID);
}

FactoryInfo* FactoryMgr::CreateFactoryInfo(int32_t worldID) {
    // Insert first so that code reached while the world is being built finds it.
    auto& slot = factoryDic[worldID];
    // A world that already exists is returned as it is, not rebuilt. References into a std::map
    // survive insertions, so slot stays valid even if another world is added during construction.
    if (!slot) slot = std::make_unique<FactoryInfo>(worldID, GetFactoryIDFromWorldID(worldID));
    return slot.get();
}

// A saved or imported world id at the top of the range has no next world: it stays where it is.
FactoryInfo* FactoryMgr::GetNextFactory() { return GetFactoryInfoFromID(CountMath::Add(m_curWorldID, 1)); }

int32_t FactoryMgr::GetFactoryIDFromWorldID(int32_t worldID) const {
    const auto maps = static_cast<int32_t>(RefMap::cacheMap.size());
    if (maps <= 0) return worldID;
    // In 64 bits: any world id from a save, a flag or a neighbour's +1 maps without overflow.
    return static_cast<int32_t>(((int64_t{worldID} - 1) % maps + maps) % maps + 1);
}

void FactoryMgr::RefreshCurFactoryInfo() { curFactoryInfo = GetFactoryInfoFromID(m_curWorldID); }

FactoryInfo* FactoryMgr::MoveToNextWorld() {
    // The next world is fetched before the current id changes, because GetNextFactory counts from
    // m_curWorldID. RefreshCurFactoryInfo in turn needs the new id to be set already, and then
    // finds this same world in factoryDic.
    FactoryInfo* next = GetNextFactory();
    SetCurWorldID(next->WorldID);
    SetCurFactoryID(next->FactoryID);
    RefreshCurFactoryInfo();
    next->UnLockWorld();
    return next;
}

void FactoryMgr::OnTrySaveData(const MsgArgs&) {
    if (!curFactoryInfo) return;
    curFactoryInfo->buildingInfo->SaveData();
    curFactoryInfo->facilityInfo->SaveData();
}

void FactoryMgr::OnCheckBuildEnd(const MsgArgs& _objs) {
    BuildItemData* item = _objs.Ptr<BuildItemData>(0);
    if (!item) return;
    // The world that owns the item finishes it; the others do not know it.
    for (auto& [worldId, world] : factoryDic) {
        world->buildingInfo->CheckBuildEnd(item);
        world->facilityInfo->CheckBuildEnd(item);
    }
}

void FactoryMgr::SetCurFactoryID(int32_t value) {
    m_curFactoryID = value;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, value);
}

void FactoryMgr::SetCurWorldID(int32_t value) {
    m_curWorldID = value;
    LocalSave::SetInt(CUR_WORLD_ID_KEY, value);
}
