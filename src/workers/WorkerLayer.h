#pragma once
// The worker layer's start-up call (WorkerMgr.Init, the last row) and frame update.

void RegisterWorkerLayer();
