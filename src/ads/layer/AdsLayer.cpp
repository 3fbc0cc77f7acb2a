/*
 * Connects the ad classes to the game's launch steps, frame updates and hooks. RegisterAdsLayer
 * hands over functions that run later, and SetAdsVideoMode chooses how videos are answered.
 */
#include "ads/layer/AdsLayer.h"

#include "ads/ADRewardMgr.h"
#include "ads/AdLayerHooks.h"
#include "ads/MyAdManager.h"
#include "ads/OfflineReward.h"
#include "ads/layer/SimulatedVideo.h"
#include "engine/core/FrameTime.h"
#include "framework/core/LaunchSteps.h"
#include "model/ModelHooks.h"
#include "world/WorldHooks.h"

void RegisterAdsLayer() {
    // Loads the saved boosts during start-up; their announcement waits for the first
    // ADRewardMgr.Update below.
    LaunchSteps::AddStartup(StartupRow::AdRewards, 0, "ADRewardMgr.Init", [] {
        ADRewardMgr::Instance().Init();
        OfflineReward::Instance().Init();
    });
    LaunchSteps::AddStartup(StartupRow::AdRewards, 1, "MyAdManager.Init",
                            [] { MyAdManager::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::ADRewardMgr, "ADRewardMgr.Update",
                           [] { ADRewardMgr::Instance().Update(engine::FrameTime::Delta()); });
    LaunchSteps::AddUpdate(FrameSlot::MyAdManager, "MyAdManager.Update",
                           [] { MyAdManager::Instance().Update(); });
    // Looks the manager up on each call and keeps no reference, so the hook doesn't depend on one
    // instance.
    WorldHooks::Get().adRewardClear = [] { ADRewardMgr::Instance().Clear(); };
    ModelHooks::Get().adEvent = [](const std::string& name, const EventProperties& properties) {
        MyAdManager::Instance().Event(name, properties);
    };
}

bool SetAdsVideoMode(const std::string& mode) {
    AdLayerHooks& hooks = AdLayerHooks::Get();
    if (mode == "instant") {
        hooks.videoMode = AdVideoMode::Instant;
    } else if (mode == "off") {
        hooks.videoMode = AdVideoMode::Off;
    } else if (mode == "simulate") {
        hooks.videoMode = AdVideoMode::Simulate;
        // Simulate also installs its player, because without a showVideo hook the video would
        // count as watched at once.
        hooks.showVideo = [](AdLayerHooks::VideoResult result) { SimulatedVideo::Play(std::move(result)); };
    } else {
        // An unknown word changes nothing, and the caller learns of it from the result.
        return false;
    }
    return true;
}
