/*
 * Connects the worker manager and the cargo ship to start-up, the frame loop and the world hooks.
 * The lambdas capture nothing and look up their target when called.
 */
#include "workers/WorkerLayer.h"

#include "framework/core/LaunchSteps.h"
#include "workers/FighterCtrl.h"
#include "workers/WorkerMgr.h"
#include "world/WorldHooks.h"

void RegisterWorkerLayer() {
    LaunchSteps::AddStartup(StartupRow::Play, 1, "WorkerMgr.Init", [] { WorkerMgr::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::WorkerMgr, "WorkerMgr.Update", [] { WorkerMgr::Instance().Update(); });
    WorldHooks::Get().workerRecycle = [] { WorkerMgr::Instance().Recycle(); };
    WorldHooks::Get().workerReSet = [] { WorkerMgr::Instance().ReSet(); };
    // Of alone is enough here, because it runs SetData when it makes the ship.
    WorldHooks::Get().fighterSetData = [](FactoryView& view) { FighterCtrl::Of(view); };
    WorldHooks::Get().fighterUpdate = [](FactoryView& view) { FighterCtrl::Of(view).Update(); };
    WorldHooks::Get().fighterClearData = [](FactoryView& view) { FighterCtrl::Of(view).ClearData(); };
}
