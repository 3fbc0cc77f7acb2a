#include "app/GameWiring.h"

#include <utility>

#include "ads/ADRewardMgr.h"
#include "ads/layer/AdsLayer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/camera/FrameworkViewLayer.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/Launch.h"
#include "model/ModelHooks.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsWindow.h"
#include "windows/CheatingWindow.h"
#include "windows/GoldItemWindow.h"
#include "windows/RevealWindow.h"
#include "windows/WindowHooks.h"
#include "workers/FighterCtrl.h"
#include "workers/WorkerComponents.h"
#include "workers/WorkerLayer.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerRewardViews.h"
#include "world/WorldLayer.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<engine::Camera>();
    ComponentRegistry::Register<engine::Light>();
    ComponentRegistry::Register<Launch>();
    ComponentRegistry::Register<CoDelegator>();
    RegisterFrameworkViewComponents();
    RegisterWorkerComponents();
    RegisterWorldComponents();
    RegisterWindowComponents();
}

void RegisterGameLayers(const std::string& langCode) {
    // Each game layer adds its registration here as it lands (world views, workers, ads and platform
    // services follow).
    RegisterModelLayer();
    RegisterFrameworkViewLayer(langCode);
    RegisterWorldLayer();
    RegisterWorkerLayer();
    RegisterWindowLayer();
    RegisterAdsLayer();
    // The reward figures and the developer panel reach the ad offers, which sit above them, from here.
    RewardFigureHooks& figures = RewardFigureHooks::Get();
    figures.offerState = [](ADRewardType type) {
        ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type);
        return info ? static_cast<RewardOfferState>(info->state) : RewardOfferState::None;
    };
    figures.openAdsWindow = [](ADRewardType type) { AdsWindow::OpenWindow(type, nullptr); };
    CheatingWindow::adRewardToMaxTime = [](int32_t type) {
        ADRewardMgr::Instance().ToMaxTime(static_cast<ADRewardType>(type));
    };
    // A worker the portal's new level brings is presented before it walks out.
    WorkerMgr::Instance().openRevealWindow = [](std::function<void()> walkOut) {
        RevealWindow::OpenThis(std::move(walkOut));
    };
    // The satellite's package comes in by ship.
    GoldItemWindow::shipDelivery = [](float alloy, float chip, float energy) {
        FighterCtrl::Deliver(alloy, chip, energy);
    };
    // The camera's wide view depends on the world and on how far its station has grown.
    CameraViewMgr& camera = CameraViewMgr::Instance();
    camera.curFactoryIdSource = [] { return static_cast<int>(FactoryMgr::Instance().CurFactoryID()); };
    camera.gradeSource = [] {
        FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
        return world && world->buildingInfo ? static_cast<int>(world->buildingInfo->Grade()) : 0;
    };
}
