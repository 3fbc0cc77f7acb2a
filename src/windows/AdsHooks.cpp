/*
 * Passes the windows' ad requests on to whatever the ad layer has put into the hook members; each
 * hook is tested first, because calling an empty std::function throws.
 */
#include "windows/AdsHooks.h"

#include <string>

#include "engine/core/Log.h"

void AdsHooks::OpenAdsWindow(int32_t rewardType, std::function<void()> onSuccess) {
    if (openAdsWindow) {
        openAdsWindow(rewardType, std::move(onSuccess));
        return;
    }
    // onSuccess is dropped uncalled here, so nothing is granted.
    engine::Log::Info("AdsWindow is not available; the offer of reward " + std::to_string(rewardType) +
                      " is not shown");
}

void AdsHooks::RewardPanelSetData(engine::GameObject& panel) {
    if (rewardPanelSetData) rewardPanelSetData(panel);
}

void AdsHooks::RewardPanelClearData(engine::GameObject& panel) {
    if (rewardPanelClearData) rewardPanelClearData(panel);
}

void AdsHooks::RewardPanelUpdate(engine::GameObject& panel, float dt) {
    if (rewardPanelUpdate) rewardPanelUpdate(panel, dt);
}
