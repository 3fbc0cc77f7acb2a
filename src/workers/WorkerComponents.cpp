/*
 * Puts the engine's physics and navigation components and this layer's three own components into
 * the registry, each of the three under the string its TypeName returns.
 */
#include "workers/WorkerComponents.h"

#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "workers/PeopleViewProxy.h"

void RegisterWorkerComponents() {
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::ComponentRegistry::Register<WorkerViewMono>("WorkerViewMono");
    engine::ComponentRegistry::Register<HandProxy>("HandProxy");
    engine::ComponentRegistry::Register<BackpackProxy>("BackpackProxy");
}
