/*
 * Hooks the worker manager into start-up and the frame loop; the singleton is fetched when each
 * callback runs.
 */
#include "workers/WorkerLayer.h"

#include "framework/core/LaunchSteps.h"
#include "workers/WorkerMgr.h"

void RegisterWorkerLayer() {
    LaunchSteps::AddStartup(StartupRow::Play, 1, "WorkerMgr.Init", [] { WorkerMgr::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::WorkerMgr, "WorkerMgr.Update", [] { WorkerMgr::Instance().Update(); });
}
