#pragma once
// PlatformManager: the one entry point of the platform services. It shows the advertisements of a named
// scene ("home", "func_open", "func_close", interval and click scenes) by the strategy the remote
// configuration gives it, requests rewarded videos, drives start-up's privacy agreement, SDK start and
// configuration download, and offers tips, vibration, the log viewer and exit. All vendor work goes to
// the adapter. Lives for the whole run on its own object with its own overlay canvas.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "framework/base/SingletonMonoBehavior.h"
#include "platform/ads/AdapterBase.h"
#include "platform/ads/LogBuffer.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class VideoBox;
class LogView;

// How this run meets the placement: which adapter, and whether a player is there to answer the privacy
// agreement. Set by the app before the manager is first used.
struct PlatformSettings {
    enum class Ads { Instant, Simulate, Off };
    Ads ads = Ads::Instant;
    // False for runs that no player answers: the agreement is neither asked for nor stored.
    bool askAgreement = true;

    static PlatformSettings& Current();
};

class PlatformManager : public SingletonMonoBehavior<PlatformManager> {
public:
    using Action = std::function<void()>;
    using Fail = std::function<void(const std::string&)>;

    static constexpr int kSortOrder = 32767;
    static constexpr float kReferenceWidth = 750, kReferenceHeight = 1350;
    static constexpr float kTipSeconds = 3.0f;
    static constexpr const char* kAgreementKey = "agreeUserAgreement";

    std::unique_ptr<AdapterBase> adapter;
    engine::Ref<engine::GameObject> canvas;
    int64_t _nearestVibrateTimestampMillisecond = 0;
    int64_t customAdLastTime = 0;
    int32_t customAdInterval = 1;
    bool openBanner = false;
    bool running = false;
    float time = 0;
    std::map<int32_t, std::string> intervalDict;
    int32_t clickTimes = 0;
    std::map<int32_t, std::string> clickDict;
    std::vector<engine::Ref<VideoBox>> boxList;
    int32_t currentBox = 0;
    engine::Ref<engine::GameObject> logGo;
    engine::Ref<LogView> logScroll;
    LogBuffer logList;
    int32_t videoCount = 0;

    std::string TypeName() const override { return "PlatformManager"; }

    // Start-up: the privacy dialog unless it was agreed to before (or nobody is there to answer), then the
    // routine start-up waits for: the agreement, half a second, then initSDK.
    void showFirstStartTip();
    engine::Routine waitAgreement();
    engine::Routine initSDK();

    void showAd(const std::string& scene, Action success = nullptr, Fail fail = nullptr);
    void showAd(const std::string& scene, std::vector<std::string> adList, Action success = nullptr,
                Fail fail = nullptr);
    void showVideo(AdapterBase::AdCallback callback);
    void showInterstitialAd(AdapterBase::AdCallback callback);
    void showCustomAd(engine::Vec3 pos, engine::Vec2 size, AdapterBase::AdCallback callback);
    void showBanner(bool force = false);
    void hideBanner();
    bool isBannerOpened();
    void addClickTimes();

    bool needPrivacyAgreement();
    void ShowPrivacyPolicy();
    void ShowUserAgreement();
    void agreeAgreement();
    // Agreed now or on an earlier run, or not needed; always true for runs nobody answers.
    bool HasAgreed();

    void showTip(const std::string& msg);
    void openLogView();
    void vibrateShort();
    void exitGame();
    void pause();
    void resume();

    // Pass-throughs to the adapter.
    void share(AdapterBase::BoolCallback cb, const std::string& param) {
        adapter->share(std::move(cb), param);
    }
    bool hadShareAbility() { return adapter->hadShareAbility(); }
    void tryShortcutIndesktop(AdapterBase::BoolCallback cb) { adapter->tryShortcutIndesktop(std::move(cb)); }
    void trackEvent(const std::string& key, const std::string& param) { adapter->trackEvent(key, param); }
    bool hadRecordAbility() { return adapter->hadRecordAbility(); }
    void startRecord() { adapter->startRecord(); }
    void endRecord() { adapter->endRecord(); }
    bool isRecording() { return adapter->isRecording(); }
    void shareRecordVideo(AdapterBase::BoolCallback cb) { adapter->shareRecordVideo(std::move(cb)); }
    void triggerGC() { adapter->triggerGC(); }
    void login(AdapterBase::BoolCallback cb) { adapter->login(std::move(cb)); }
    void showKeyboard() { adapter->showKeyboard(); }
    void hideKeyboard() { adapter->hideKeyboard(); }

    // The frame work: the interval clock, the back key and the adapter's own step. `dt` in seconds.
    void Step(float dt);
    void Update() override;
    void OnDestroy() override;

    // The strategy of `scene` split at commas, empty parts dropped.
    static std::vector<std::string> SplitStrategy(const std::string& strategy);
    // Reads an [[integer, strategy], …] list of the configuration into `dict`; bad entries are logged
    // and skipped.
    static void ReadPairs(const std::string& key, std::map<int32_t, std::string>& dict);

    engine::Transform* CanvasTransform();
    // The privacy dialog now on screen, if any.
    engine::GameObject* privacyDialog() const { return privacyDialog_.Get(); }

protected:
    void CreationStep() override;

private:
    engine::Routine ShowAdRoutine(std::string scene, std::vector<std::string> adList, Action success,
                                  Fail fail);
    engine::Routine GroupRoutine(std::string token, int count);
    engine::Routine HomeRoutine();
    engine::Routine TipRoutine(engine::Ref<engine::GameObject> tip);
    void ShowPrivacyDialog();
    void OnQuit();

    int logSink_ = 0;
    int quitListener_ = 0;
    engine::Ref<engine::GameObject> privacyDialog_;
};
