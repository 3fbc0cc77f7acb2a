#pragma once
// AdLayerHooks: what the ad boosts ask of managers that sit above them or have not landed yet: the ad
// placement manager's showVideo, the tutorial, and the ads window. Each is filled in at boot by its
// owner; an empty hook behaves as the development build does (a video succeeds at once, no tutorial is
// running, the ads window is closed).

#include <cstdint>
#include <functional>
#include <string>

#include "model/ADRewardType.h"

// How rewarded videos are served (--ads): at once, as a stand-in video on screen, or not at all.
enum class AdVideoMode : int32_t { Instant = 0, Simulate = 1, Off = 2 };

struct AdLayerHooks {
    // The result of one video: 0 watched to the end, 1 closed early, 2 failed.
    using VideoResult = std::function<void(int32_t code, const std::string& error)>;

    // The ad placement manager's showVideo(callback). Must answer on the main thread.
    std::function<void(VideoResult)> showVideo;
    // TutorialMgr: a tutorial step is running (the offer clocks stand still).
    std::function<bool()> isInFeature;
    // AdsWindow: open and showing the panel of `type` (an offer that runs out then waits for it).
    std::function<bool(ADRewardType type)> isAdsWindowShowing;

    AdVideoMode videoMode = AdVideoMode::Instant;

    static AdLayerHooks& Get();
    // Empties every hook and restores the instant mode (tests; the singleton reset does it too).
    static void Clear();

    // Calls the hook; without one, answers code 0 at once and logs it (off mode answers 2).
    static void ShowVideo(VideoResult result);
    static bool IsInFeature();
    static bool IsAdsWindowShowing(ADRewardType type);
};
