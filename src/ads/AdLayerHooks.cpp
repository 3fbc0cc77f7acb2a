/*
 * Holds the one shared set of hooks and gives each question a default answer when its hook is
 * empty. ShowVideo checks the off mode before the hook, so an installed video source is not called
 * while ads are off.
 */
#include "ads/AdLayerHooks.h"

#include "engine/core/Log.h"
#include "framework/base/ISingleton.h"

AdLayerHooks& AdLayerHooks::Get() {
    static AdLayerHooks* hooks = [] {
        auto* h = new AdLayerHooks();
        // Registered once, on first use, so a singleton reset also empties the hooks.
        SingletonRegistry::AddResetHook([] { Clear(); });
        return h;
    }();
    return *hooks;
}

// Assigns over the same object, so references obtained from Get stay valid.
void AdLayerHooks::Clear() { Get() = AdLayerHooks(); }

void AdLayerHooks::ShowVideo(VideoResult result) {
    // Without a receiver for the answer no video is started.
    if (!result) return;
    AdLayerHooks& hooks = Get();
    if (hooks.videoMode == AdVideoMode::Off) {
        engine::Log::Info("showVideo: ads are switched off; no video");
        result(2, "ads are switched off");
        return;
    }
    if (hooks.showVideo) {
        hooks.showVideo(std::move(result));
        return;
    }
    // The development adapter: every video is watched to the end at once.
    engine::Log::Info("showVideo: development video, watched to the end");
    result(0, "");
}

bool AdLayerHooks::IsInFeature() {
    const AdLayerHooks& hooks = Get();
    return hooks.isInFeature ? hooks.isInFeature() : false;
}

bool AdLayerHooks::IsAdsWindowShowing(ADRewardType type) {
    const AdLayerHooks& hooks = Get();
    return hooks.isAdsWindowShowing ? hooks.isAdsWindowShowing(type) : false;
}
