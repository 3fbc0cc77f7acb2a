#pragma once
// FactoryMgr: the current world and every world built so far in this run. It creates a world's model
// on first use, drives the current world every frame, saves its queues when asked and routes each build
// completion to the world that owns it.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/base/Singleton.h"
#include "framework/msg/MsgArgs.h"
#include "model/ModelSaveKeys.h"

class FactoryInfo;

class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr const char* CUR_WORLD_ID_KEY = SaveKeys::FactoryMgr::CUR_WORLD_ID_KEY;
    static constexpr const char* CURRENT_FACTORY_ID_KEY = SaveKeys::FactoryMgr::CURRENT_FACTORY_ID_KEY;

    // Start-up: reads the current ids (default 1), makes the current world, registers the handlers.
    void Init();
    void InitMsg();
    // One frame of the current world, `dt` seconds long.
    void Update(float dt);

    FactoryInfo* GetFactoryInfoFromID(int32_t worldID);
    FactoryInfo* CreateFactoryInfo(int32_t worldID);
    FactoryInfo* GetNextFactory();
    // ((world - 1) mod maps) + 1; the world id itself without map rows.
    int32_t GetFactoryIDFromWorldID(int32_t worldID) const;
    void RefreshCurFactoryInfo();
    void InitFactoryDic() { RefreshCurFactoryInfo(); }
    // The move to the next world, as the world view performs it: ids stored, the new world current and
    // unlocked. Returns the new world.
    FactoryInfo* MoveToNextWorld();

    void OnTrySaveData(const MsgArgs& _objs);
    void OnCheckBuildEnd(const MsgArgs& _objs);

    int32_t CurFactoryID() const { return m_curFactoryID; }
    void SetCurFactoryID(int32_t value);
    int32_t CurWorldID() const { return m_curWorldID; }
    void SetCurWorldID(int32_t value);

    std::map<int32_t, std::unique_ptr<FactoryInfo>> factoryDic;
    FactoryInfo* curFactoryInfo = nullptr;

private:
    friend class Singleton<FactoryMgr>;
    FactoryMgr();
    ~FactoryMgr() override;

    int32_t m_curFactoryID = 1;
    int32_t m_curWorldID = 1;
};
