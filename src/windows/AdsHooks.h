#pragma once
// AdsHooks: what the windows ask of the ad layer (the ads window, the reward-offer panel of the main
// window). The ad layer fills these at boot; until it does, each call logs a line and grants nothing.

#include <cstdint>
#include <functional>

#include "framework/base/Singleton.h"

namespace engine {
class GameObject;
}

class AdsHooks : public Singleton<AdsHooks> {
public:
    // The reward kinds the windows offer (values of ADRewardType).
    static constexpr int32_t kCompleteBuild = 4;
    static constexpr int32_t kSchedule = 5;

    // AdsWindow.OpenWindow(type, success): offers a video for `rewardType`; `onSuccess` runs once the
    // reward is granted.
    std::function<void(int32_t rewardType, std::function<void()> onSuccess)> openAdsWindow;
    // The main window's reward-offer panel ("Root/ADRewardTime"): set up on open, torn down on close,
    // driven every frame outside tutorials.
    std::function<void(engine::GameObject& panel)> rewardPanelSetData;
    std::function<void(engine::GameObject& panel)> rewardPanelClearData;
    std::function<void(engine::GameObject& panel, float dt)> rewardPanelUpdate;

    // The calls the windows make; each falls back to a logged line.
    void OpenAdsWindow(int32_t rewardType, std::function<void()> onSuccess);
    void RewardPanelSetData(engine::GameObject& panel);
    void RewardPanelClearData(engine::GameObject& panel);
    void RewardPanelUpdate(engine::GameObject& panel, float dt);

private:
    friend class Singleton<AdsHooks>;
    AdsHooks() = default;
};
