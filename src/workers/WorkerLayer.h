#pragma once
// The worker layer's start-up row, frame update and world hooks.

void RegisterWorkerLayer();
