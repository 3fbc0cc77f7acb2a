/*
 * Passes the game's ad requests to the PlatformManager singleton, which plays the strategies and
 * runs the agreement dialog.
 */
#include "platform/PlatformAdPlacement.h"

#include <utility>

#include "platform/PlatformManager.h"

void PlatformAdPlacement::ShowAd(const std::string& scene) { PlatformManager::Instance()->showAd(scene); }

void PlatformAdPlacement::ShowVideo(VideoResult result) {
    PlatformManager::Instance()->showVideo(
        [result = std::move(result)](int code, const std::string& message) {
            // An empty result is accepted: the video still plays and its answer is dropped.
            if (result) result(code, message);
        });
}

// Reads the setting alone, without asking the adapter.
bool PlatformAdPlacement::IsVideoAvailable() const {
    return PlatformSettings::Current().ads != PlatformSettings::Ads::Off;
}

void PlatformAdPlacement::ShowFirstStartTip() { PlatformManager::Instance()->showFirstStartTip(); }

engine::Routine PlatformAdPlacement::WaitAgreement() { return PlatformManager::Instance()->waitAgreement(); }
