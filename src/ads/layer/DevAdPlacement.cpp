/*
 * Answers a video's callback before ShowVideo returns, except in simulate mode, where the callback
 * moves to SimulatedVideo and is answered from there.
 */
#include "ads/layer/DevAdPlacement.h"

#include <utility>

#include "ads/layer/SimulatedVideo.h"
#include "engine/core/Log.h"

std::optional<AdVideoMode> ParseAdVideoMode(const std::string& text) {
    if (text == "instant") return AdVideoMode::Instant;
    if (text == "simulate") return AdVideoMode::Simulate;
    if (text == "off") return AdVideoMode::Off;
    return std::nullopt;
}

void DevAdPlacement::ShowAd(const std::string& scene) {
    // The explanation is logged once per placement, with the first scene asked for; later scenes
    // leave just the debug line.
    if (!loggedNoAds_) {
        loggedNoAds_ = true;
        engine::Log::Info("No ad placement manager in this build; window ad moments (" + scene +
                          ") are skipped");
    }
    engine::Log::Debug("PlayAD " + scene + " skipped");
}

void DevAdPlacement::ShowVideo(VideoResult result) {
    // Without a callback there is nobody to answer, so no video starts in any mode.
    if (!result) return;
    switch (mode_) {
        case AdVideoMode::Off:
            engine::Log::Info("showVideo: ads are switched off; no video");
            result(2, "ads are switched off");
            return;
        case AdVideoMode::Simulate: SimulatedVideo::Play(std::move(result)); return;
        case AdVideoMode::Instant:
            engine::Log::Info("showVideo: development video, watched to the end");
            result(0, "");
            return;
    }
}
