/*
 * Hands the boosts, the offline reward and the ad manager to LaunchSteps as lambdas, so no
 * singleton is touched here until its start-up row or frame slot runs.
 */
#include "ads/layer/AdsLayer.h"

#include "ads/ADRewardMgr.h"
#include "ads/MyAdManager.h"
#include "ads/OfflineReward.h"
#include "engine/core/FrameTime.h"
#include "framework/core/LaunchSteps.h"

void RegisterAdsLayer() {
    LaunchSteps::AddStartup(StartupRow::AdRewards, 0, "ADRewardMgr.Init", [] {
        ADRewardMgr::Instance().Init();
        // Shares the boosts' step, so it runs straight after their Init.
        OfflineReward::Instance().Init();
    });
    LaunchSteps::AddStartup(StartupRow::AdRewards, 1, "MyAdManager.Init",
                            [] { MyAdManager::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::ADRewardMgr, "ADRewardMgr.Update",
                           [] { ADRewardMgr::Instance().Update(engine::FrameTime::Delta()); });
    LaunchSteps::AddUpdate(FrameSlot::MyAdManager, "MyAdManager.Update",
                           [] { MyAdManager::Instance().Update(); });
}
