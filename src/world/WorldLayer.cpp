/*
 * Hooks the world layer into the engine and the app's launch sequence. One function fills the
 * component registry; the other names the layers the world assets use and queues the factory view
 * manager's start-up and frame calls. Neither runs the manager itself: that waits until the launch
 * steps call the queued lambdas.
 */
#include "world/WorldLayer.h"

#include "engine/physics/Layers.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/core/LaunchSteps.h"
#include "world/BuildingView.h"
#include "world/FacilityView.h"
#include "world/FactoryViewMgr.h"
#include "world/HideCtrl.h"
#include "world/LiftPlatformView.h"
#include "world/MachineView.h"
#include "world/SceneProxies.h"

void RegisterWorldComponents() {
    using engine::ComponentRegistry;
    // Each string is the key a world asset carries, so renaming a class must leave its string
    // alone unless the assets change too.
    ComponentRegistry::Register<BuildingView>("BuildingView");
    ComponentRegistry::Register<FacilityView>("FacilityView");
    ComponentRegistry::Register<PortalView>("PortalView");
    ComponentRegistry::Register<LiftPlatformView>("LiftPlatformView");
    ComponentRegistry::Register<MachineView>("MachineView");
    ComponentRegistry::Register<ChipMachineView>("ChipMachineView");
    ComponentRegistry::Register<RawMatProxy>("RawMatProxy");
    ComponentRegistry::Register<ProMatProxy>("ProMatProxy");
    ComponentRegistry::Register<HideCtrl>("HideCtrl");
    ComponentRegistry::Register<AniHideCtrl>("AniHideCtrl");
    ComponentRegistry::Register<SpaceRingHideCtrl>("SpaceRingHideCtrl");
    ComponentRegistry::Register<MatShowProxy>("MatShowProxy");
    ComponentRegistry::Register<ParShowProxy>("ParShowProxy");
    ComponentRegistry::Register<DoorProxy>("DoorProxy");
    ComponentRegistry::Register<BuildPointCreateMain>("BuildPointCreateMain");
    ComponentRegistry::Register<BuildPointCreateProxy>("BuildPointCreateProxy");
    ComponentRegistry::Register<EnterShopBtn>("EnterShopBtn");
}

void RegisterWorldLayer() {
    // The world assets put floors, obstacles and workers on these layers.
    const char* names[] = {"Ground", "Obstacle", "People"};
    // Slots 8, 9 and 10 become Ground, Obstacle and People, in array order. A slot that already
    // has a name keeps it.
    for (int i = 0; i < 3; ++i)
        if (engine::Layers::LayerToName(8 + i).empty()) engine::Layers::SetName(8 + i, names[i]);
    // The lambda looks Instance() up when it runs, so no pointer to the manager is held here.
    LaunchSteps::AddStartup(StartupRow::FactoryView, 0, "FactoryViewMgr.Init",
                            [] { FactoryViewMgr::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::FactoryViewMgr, "FactoryViewMgr.Update",
                           [] { FactoryViewMgr::Instance().Update(); });
}
