/*
 * Gathers the registrations of all the game's layers behind two calls, one for component types and
 * one for the layers themselves. No state is kept here.
 */
#include "app/GameWiring.h"

#include "ads/layer/AdsLayer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/camera/FrameworkViewLayer.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/Launch.h"
#include "model/ModelLayer.h"
#include "platform/PlatformLayer.h"
#include "windows/WindowLayer.h"
#include "workers/WorkerComponents.h"
#include "workers/WorkerLayer.h"
#include "world/WorldLayer.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // Engine and core framework types are listed one by one, while the other groups register
    // theirs through a single call each.
    ComponentRegistry::Register<engine::Camera>();
    ComponentRegistry::Register<engine::Light>();
    ComponentRegistry::Register<Launch>();
    ComponentRegistry::Register<CoDelegator>();
    RegisterFrameworkViewComponents();
    RegisterWorkerComponents();
    RegisterWorldComponents();
    RegisterWindowComponents();
    RegisterPlatformComponents();
}

void RegisterGameLayers(const std::string& langCode) {
    // Each game layer adds its registration here as it lands; what the layers ask of each other is bound
    // in GameBinder.
    RegisterModelLayer();
    // The only layer handed the language code; an empty one is passed on unchanged.
    RegisterFrameworkViewLayer(langCode);
    RegisterWorldLayer();
    RegisterWorkerLayer();
    RegisterWindowLayer();
    RegisterAdsLayer();
}
