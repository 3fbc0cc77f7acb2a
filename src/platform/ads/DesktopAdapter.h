#pragma once
// DesktopAdapter: the adapter of --ads simulate. Every kind of advertisement shows a labelled stand-in on
// the placement's canvas so that any strategy of a configuration can be seen and tried on the desktop:
// the rewarded video with its countdown ("Close" answers 1, "Fail" 2), a full-screen interstitial card, a
// centred custom-ad card a third of the screen high, and a banner strip along the bottom. Quitting asks
// "Quit the game?" first, as a vendor's exit dialog does.

#include <functional>

#include "engine/scene/Object.h"
#include "platform/ads/AdapterBase.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class StandInAd;

class DesktopAdapter : public AdapterBase {
public:
    // `canvas` gives the parent of the stand-ins (the placement's overlay canvas).
    explicit DesktopAdapter(std::function<engine::Transform*()> canvas) : canvas_(std::move(canvas)) {}

    std::string getPrivacyUrl() override;
    void showVideo(AdCallback cb) override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitialAd(AdCallback cb) override;
    void showCustomAd(engine::Vec3 pos, engine::Vec2 size, AdCallback cb) override;
    void vibrate(const std::string& type) override;
    void exitGame() override;
    bool isExitDialogShowing() const override;

    // What a confirmed quit does (the window's quit event by default; tests record it instead).
    std::function<void()> quit;

private:
    std::function<engine::Transform*()> canvas_;
    engine::Ref<StandInAd> custom_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::GameObject> exitDialog_;
};
