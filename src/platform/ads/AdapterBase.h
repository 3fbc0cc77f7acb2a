#pragma once
// AdapterBase: every operation the ad placement manager asks of an advertisement network, with the
// behaviour of a build without a vendor SDK: each advertisement succeeds at once and only logs. Vendor
// adapters derive from it and replace what their SDK does; the rest keeps these answers.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "platform/config/ConfigSource.h"

class PlatformConfig;

class AdapterBase : public ConfigSource {
public:
    // (code, message): 0 success, 1 rewarded video closed before its end, 2 failure. A vendor may answer
    // from its own thread.
    using AdCallback = std::function<void(int code, const std::string& message)>;
    using BoolCallback = std::function<void(bool)>;

    // The pending result callbacks of the advertisement on screen.
    AdCallback rewardedCallback;
    AdCallback interstitialCallback;
    AdCallback customCallback;

    ~AdapterBase() override = default;

    virtual const PlatformConfig& get_config();
    // Timed routine run once at start-up, after the agreement.
    virtual engine::Routine init();
    std::string getConfigUrl() override;
    virtual std::string getPrivacyUrl();
    std::string getLaunchOptions() override;
    virtual void showVideo(AdCallback cb);
    virtual void showBanner();
    virtual void hideBanner();
    virtual bool isBannerOpened();
    virtual void showInterstitialAd(AdCallback cb);
    virtual void showCustomAd(engine::Vec3 pos, engine::Vec2 size, AdCallback cb);
    virtual void share(BoolCallback cb, const std::string& param);
    virtual bool hadShareAbility();
    virtual void trackEvent(const std::string& key, const std::string& param);
    virtual void tryShortcutIndesktop(BoolCallback cb);
    virtual bool hadRecordAbility();
    virtual void startRecord();
    virtual void endRecord();
    virtual bool isRecording();
    virtual void shareRecordVideo(BoolCallback cb);
    virtual bool needPrivacyAgreement();
    virtual void vibrate(const std::string& type);
    virtual void triggerGC();
    virtual void exitGame();
    virtual void login(BoolCallback cb);
    virtual void pause();
    virtual void resume();
    virtual void update();
    virtual void showKeyboard();
    virtual void hideKeyboard();
    virtual void onApplicationQuit();

    // True while the adapter's own exit question is on screen (the privacy dialog waits for it to go).
    virtual bool isExitDialogShowing() const { return false; }
};
