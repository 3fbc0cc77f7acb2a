#pragma once
// DevAdPlacement: the ad placement of a build without the platform layer, as --ads chooses it: every
// video watched at once (instant), a stand-in video on screen (simulate) or no videos at all (off). Scene
// advertisements are skipped and no privacy agreement is asked for.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/service/AdPlacement.h"

enum class AdVideoMode : int32_t { Instant = 0, Simulate = 1, Off = 2 };

// "instant", "simulate", "off"; none for any other text.
std::optional<AdVideoMode> ParseAdVideoMode(const std::string& text);

class DevAdPlacement final : public IAdPlacement {
public:
    explicit DevAdPlacement(AdVideoMode mode) : mode_(mode) {}

    void ShowAd(const std::string& scene) override;
    void ShowVideo(VideoResult result) override;
    bool IsVideoAvailable() const override { return mode_ != AdVideoMode::Off; }
    void ShowFirstStartTip() override {}
    engine::Routine WaitAgreement() override { return {}; }

    AdVideoMode mode() const { return mode_; }

private:
    AdVideoMode mode_;
    bool loggedNoAds_ = false;
};
