#pragma once
// PlatformAdPlacement: the game's ad placement answered by the platform layer's PlatformManager.

#include "framework/service/AdPlacement.h"

class PlatformAdPlacement final : public IAdPlacement {
public:
    void ShowAd(const std::string& scene) override;
    void ShowVideo(VideoResult result) override;
    bool IsVideoAvailable() const override;
    void ShowFirstStartTip() override;
    engine::Routine WaitAgreement() override;
};
