#include "app/GameWiring.h"

#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/Launch.h"
#include "framework/core/LaunchHooks.h"
#include "model/ModelHooks.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<engine::Camera>();
    ComponentRegistry::Register<engine::Light>();
    ComponentRegistry::Register<Launch>();
    ComponentRegistry::Register<CoDelegator>();
}

void WireGameHooks() {
    // Each game layer adds its managers here as it lands (views, windows, ads, platform follow).
    LaunchHooks::Clear();
    WireModelHooks();
}
