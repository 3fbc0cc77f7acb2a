#include "workers/WorkerComponents.h"

#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"

void RegisterWorkerComponents() {
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
}
