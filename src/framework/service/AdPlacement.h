#pragma once
// IAdPlacement: what the game asks of the ad placement manager, which decides when and how
// advertisements show: a scene's advertisement as windows open and close, the rewarded videos the ad
// manager requests, and the privacy agreement start-up waits for (row 9). The platform layer answers it;
// until then the app binds the development placement of --ads.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "framework/service/Service.h"

class IAdPlacement {
public:
    // The answer to one rewarded video: 0 watched to the end, 1 closed early, 2 failed. It may come from
    // any thread, late, and more than once (a failed load, then a real video).
    using VideoResult = std::function<void(int32_t code, const std::string& error)>;

    virtual ~IAdPlacement() = default;
    // The advertisement of a scene ("func_open", "func_close"); whether one shows is the placement's
    // choice, and nothing answers.
    virtual void ShowAd(const std::string& scene) = 0;
    // One rewarded video.
    virtual void ShowVideo(VideoResult result) = 0;
    // False when this run can have no video at all: windows hide what a video would buy.
    virtual bool IsVideoAvailable() const = 0;
    // Start-up row 9: shows the privacy agreement unless it was accepted on an earlier run...
    virtual void ShowFirstStartTip() = 0;
    // ...then start-up waits for this routine (the agreement, then the ad SDK's start). An invalid
    // routine: nothing to wait for but the half second before the SDK's start.
    virtual engine::Routine WaitAgreement() = 0;
};

// Unbound: no scene advertisement, every video watched to the end at once (on the caller's thread), no
// agreement to wait for.
class NullAdPlacement final : public IAdPlacement {
public:
    void ShowAd(const std::string& scene) override;
    void ShowVideo(VideoResult result) override;
    bool IsVideoAvailable() const override { return true; }
    void ShowFirstStartTip() override;
    engine::Routine WaitAgreement() override { return {}; }

private:
    NullServiceLog log_{"The ad placement manager"};
};

using AdPlacement = Service<IAdPlacement, NullAdPlacement>;
