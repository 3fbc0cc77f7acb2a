#pragma once
// AdapterVivoApk: the adapter of the Android build. It drives the Vivo ad SDK and the Vivo union SDK
// through the Java bridge; their callbacks arrive on Java threads. A rewarded video's close is handed to
// the main thread before any game callback runs; failures and the interstitial and native results are
// answered on the callback's thread, where the callbacks only set what the waiting routines poll.
// Destroyed, it cuts every listener: a late vendor callback is logged and dropped.

#include <memory>

#include "platform/ads/AdapterBase.h"

class AdapterVivoApk : public AdapterBase {
public:
    AdapterVivoApk();
    ~AdapterVivoApk() override;

    const PlatformConfig& get_config() override;
    engine::Routine init() override;
    std::string getPrivacyUrl() override;
    void showVideo(AdCallback cb) override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitialAd(AdCallback cb) override;
    void showCustomAd(engine::Vec3 pos, engine::Vec2 size, AdCallback cb) override;
    void exitGame() override;

    struct State;

private:
    std::shared_ptr<State> state_;
};
