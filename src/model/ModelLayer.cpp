/*
 * Ties the model's managers to the app's life through LaunchSteps: tables and factory at start-up,
 * both managers in the frame update, offline handling at the start of play and on pause. Each
 * lambda fetches its manager through Instance when it runs and captures nothing, so no manager
 * pointer is held here.
 */
#include "model/ModelLayer.h"

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "framework/core/LaunchSteps.h"
#include "framework/refdata/RefDataMgr.h"
#include "model/factory/FactoryMgr.h"
#include "model/offline/OfflineMgr.h"
#include "model/refdata/ModelRefData.h"

void RegisterModelLayer() {
    LaunchSteps::AddStartup(StartupRow::RefData, 0, "RefDataMgr.InitBasic", [] {
        // The model's tables are registered before InitBasic, and both checks come after it.
        RegisterModelTables();
        RefDataMgr::Instance().InitBasic();
        for (const std::string& fault : CheckTableReferences()) engine::Log::Error(fault);
        const std::string unplayable = UnplayableTables();
        if (!unplayable.empty())
            LaunchSteps::Fail("The game's data is damaged (" + unplayable + "); reinstall the game");
    });
    LaunchSteps::AddStartup(StartupRow::Factory, 0, "FactoryMgr.Init", [] { FactoryMgr::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::FactoryMgr, "FactoryMgr.Update",
                           [] { FactoryMgr::Instance().Update(engine::FrameTime::Delta()); });
    // Shares FactoryMgr's frame slot, with 1 as its number there. Unlike FactoryMgr.Update it is
    // given no frame time.
    LaunchSteps::AddUpdate(FrameSlot::FactoryMgr, 1, "OfflineMgr.Update",
                           [] { OfflineMgr::Instance().Update(); });
    LaunchSteps::AddOnStartBattle(1, "OfflineMgr.Init", [] { OfflineMgr::Instance().Init(); });
    LaunchSteps::AddOnPause(0, "OfflineMgr.OnPause",
                            [](bool paused) { OfflineMgr::Instance().OnPause(paused); });
}
