/*
 * Runs the start-up consent, the ad schedule and the platform dialogs on top of one adapter, which
 * CreationStep picks from the settings. waitAgreement holds until the player has agreed; initSDK
 * then starts the adapter, loads the remote configuration, fills the interval and click tables and
 * sets running. Step, addClickTimes and named scenes all go through showAd, which starts
 * ShowAdRoutine to play a comma-separated strategy. A strategy's ad callbacks just mark a shared
 * Pending that the routines poll once a frame, so the waiting code stays in coroutines whichever
 * thread answers.
 */
#include "platform/PlatformManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/refdata/RefLanguage.h"
#include "framework/save/LocalSave.h"
#include "platform/ads/DesktopAdapter.h"
#include "platform/ads/OffAdapter.h"
#include "platform/ads/PlatformUi.h"
#include "platform/config/PlatformConfig.h"
#include "platform/config/RemoteConfig.h"
#include "platform/privacy/LogView.h"
#include "platform/privacy/VideoBox.h"

using engine::Json;
using engine::Log;

// Built on the first call and handed out by mutable reference, so callers can change it. The ads
// field has to be set before CreationStep, which reads it once to pick the adapter; askAgreement
// is read again at each check.
PlatformSettings& PlatformSettings::Current() {
    static PlatformSettings settings;
    return settings;
}

namespace {

// What a strategy step waits for: set by an advertisement callback, possibly from a vendor thread.
struct Pending {
    std::mutex mutex;
    // Answer sets this after code and message are stored, so a routine that sees it true finds the
    // answer in place. The mutex still matters then, because a further callback may arrive during
    // the read.
    std::atomic<bool> done{false};
    int code = 0;
    std::string message;
};

// The operator's texts go into the agreement as they stand: one pass over the template, so a value
// that itself reads like a placeholder is not filled in again.
std::string FillAgreement(const std::string& text, const PlatformConfig& config) {
    // Each name includes its closing brace, so {OperatingCompany} cannot match the start of
    // {OperatingCompanyEmail} and the order of the entries does not matter.
    const std::pair<const char*, const std::string*> fields[] = {
        {"{OperatingCompanyEmail}", &config.OperatingCompanyEmail},
        {"{OperatingCompanyAddr}", &config.OperatingCompanyAddr},
        {"{OperatingCompany}", &config.OperatingCompany},
    };
    std::string out;
    out.reserve(text.size() + 128);
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '{') {
            for (const auto& [key, value] : fields) {
                const std::string_view k(key);
                // compare clamps the length at the end of text, so a template cut off inside a
                // placeholder compares unequal instead of reading past the end.
                if (text.compare(i, k.size(), k) == 0) {
                    out += *value;
                    i += k.size();
                    replaced = true;
                    break;
                }
            }
        }
        // A brace that opens none of the three names is copied like any other character. With the
        // company set to X, "By {OperatingCompany}." becomes "By X."
        if (!replaced) out += text[i++];
    }
    return out;
}

}  // namespace

void PlatformManager::CreationStep() {
    SingletonMonoBehavior<PlatformManager>::CreationStep();
    // When the base step leaves this object being destroyed, no canvas, listener or adapter is
    // made; OnDestroy allows for that by testing the ids for zero.
    if (IsDestroying()) return;
    gameObject().scene().DontDestroyOnLoad(&gameObject());

    // The canvas is a child of this object, so it survives scene loads with it, and so do the
    // dialogs spawned beneath it.
    engine::GameObject* go = gameObject().scene().CreateObject("Canvas", &gameObject().transform());
    go->AddComponent<engine::ui::RectTransform>();
    auto* c = go->AddComponent<engine::ui::Canvas>();
    c->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = kSortOrder;
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = engine::Vec2(kReferenceWidth, kReferenceHeight);
    // The dialogs are laid out for a portrait screen: the whole reference stays on screen, so a landscape
    // window shows them whole in its middle rather than cut at the top and bottom.
    scaler->screenMatchMode = engine::ui::ScreenMatchMode::Expand;
    // Their largest (the user agreement, 660 x 1060) stays whole under a larger interface scale too.
    scaler->keepAtLeast = engine::Vec2(700, 1100);
    go->AddComponent<engine::ui::GraphicRaycaster>();
    canvas = go;

    // Both callbacks capture this, so their ids are kept for OnDestroy to remove them before the
    // object is gone.
    logSink_ = Log::AddSink([this](engine::LogLevel, std::string_view line) { logList.Add(line); });
    quitListener_ = engine::AppEvents::OnQuit([this] { OnQuit(); });

    switch (PlatformSettings::Current().ads) {
        case PlatformSettings::Ads::Instant: adapter = std::make_unique<AdapterBase>(); break;
        case PlatformSettings::Ads::Off: adapter = std::make_unique<OffAdapter>(); break;
        case PlatformSettings::Ads::Simulate: {
            // The adapter keeps the lambda, so it captures a Ref rather than a raw pointer: once
            // the canvas is destroyed the lambda returns null instead of a dangling transform.
            engine::Ref<engine::GameObject> ref = canvas;
            adapter = std::make_unique<DesktopAdapter>([ref]() -> engine::Transform* {
                engine::GameObject* g = ref.Get();
                return g ? &g->transform() : nullptr;
            });
            break;
        }
    }
}

void PlatformManager::OnDestroy() {
    if (logSink_) Log::RemoveSink(logSink_);
    if (quitListener_) engine::AppEvents::Remove(quitListener_);
    logSink_ = quitListener_ = 0;
}

// Falls back to this object's own transform when the canvas is gone, so callers get a usable
// parent without a null test.
engine::Transform* PlatformManager::CanvasTransform() {
    engine::GameObject* g = canvas.Get();
    return g ? &g->transform() : &gameObject().transform();
}

// ---- start-up

bool PlatformManager::needPrivacyAgreement() { return adapter->needPrivacyAgreement(); }

// Any one of three conditions is enough: the run asks nobody, the adapter needs no agreement, or a
// 1 is stored under the key. A missing value reads as 0, which means not yet agreed.
bool PlatformManager::HasAgreed() {
    return !PlatformSettings::Current().askAgreement || !needPrivacyAgreement() ||
           LocalSave::GetInt(kAgreementKey, 0) == 1;
}

// Makes the same three tests as HasAgreed, but separately, so that the log tells which one
// applied. It returns without waiting for the player; waitAgreement does the waiting.
void PlatformManager::showFirstStartTip() {
    if (!PlatformSettings::Current().askAgreement) {
        Log::Info("Privacy agreement skipped: no player answers this run; nothing is stored");
        return;
    }
    if (!needPrivacyAgreement()) {
        Log::Info("不需要显示隐私协议");
        return;
    }
    if (LocalSave::GetInt(kAgreementKey, 0) == 1) {
        Log::Info("已同意隐私协议");
        return;
    }
    Log::Info("显示隐私协议");
    ShowPrivacyDialog();
}

void PlatformManager::ShowPrivacyDialog() {
    // Keeps a single dialog on screen. One that is already being destroyed counts as gone, so its
    // replacement can be spawned at once.
    if (privacyDialog_.Get() && !privacyDialog_.Get()->IsDestroying()) return;
    privacyDialog_ = PlatformUi::Spawn("FirstStartTip", CanvasTransform());
}

// Checks once a frame until agreeAgreement has stored the consent, pauses half a second, then runs
// initSDK to its end. Awaiting this routine therefore covers both the consent and the ad start-up.
engine::Routine PlatformManager::waitAgreement() {
    while (!HasAgreed()) {
        // A player who declined and then stayed (cancelled the exit question) gets the dialog back.
        engine::GameObject* d = privacyDialog_.Get();
        if ((!d || d->IsDestroying()) && !adapter->isExitDialogShowing()) ShowPrivacyDialog();
        co_await engine::NextFrame();
    }
    co_await engine::Wait(0.5f);
    co_await initSDK();
}

// Reads a list such as [[30, "box"], [60, "customAd,box"]] into dict. A bad entry is logged and
// skipped without losing the others, and dict is not cleared here, so initSDK empties it first.
void PlatformManager::ReadPairs(const std::string& key, std::map<int32_t, std::string>& dict) {
    Json list = RemoteConfig::Instance().getAdConfig<Json>(key, Json::array());
    if (!list.is_array()) {
        Log::Error("PlatformManager: \"" + key + "\" is not a list; no " + key + " advertisements");
        return;
    }
    for (const Json& pair : list) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_string()) {
            Log::Error("PlatformManager: \"" + key + "\" has an entry that is not [integer, strategy]: " +
                       engine::DumpJson(pair) + "; skipped");
            continue;
        }
        const int64_t n = pair[0].get<int64_t>();
        // Zero must not get through: addClickTimes uses the number as a divisor and Step uses it
        // as the fmod period.
        if (n <= 0 || n > INT32_MAX) {
            Log::Error("PlatformManager: \"" + key + "\" has a count of " + std::to_string(n) + "; skipped");
            continue;
        }
        if (!dict.emplace(static_cast<int32_t>(n), pair[1].get<std::string>()).second)
            Log::Error("PlatformManager: \"" + key + "\" names " + std::to_string(n) +
                       " twice; the first is kept");
    }
}

engine::Routine PlatformManager::initSDK() {
    // The order matters: the remote configuration is loaded with an adapter that has finished
    // init, and the values below are read after that load. running comes last, so Step starts with
    // both tables filled.
    co_await adapter->init();
    co_await RemoteConfig::Instance().initConfig(*adapter);
    RemoteConfig& config = RemoteConfig::Instance();
    // The current value serves as the default, so a configuration without this entry leaves the
    // interval as it was.
    customAdInterval = config.getAdConfig<int32_t>("CustomAdInterval", customAdInterval);
    openBanner = config.getAdConfig<bool>("OpenBanner", false);
    intervalDict.clear();
    clickDict.clear();
    ReadPairs("Interval", intervalDict);
    ReadPairs("Click", clickDict);
    running = true;
    adapter->resume();
    StartCoroutine(HomeRoutine(), "home");
}

engine::Routine PlatformManager::HomeRoutine() {
    co_await engine::Wait(3.0f);
    showAd("home");
}

// ---- advertisements

std::vector<std::string> PlatformManager::SplitStrategy(const std::string& strategy) {
    // Empty pieces are dropped: "box,,customAd," gives box and customAd, and an empty string gives
    // an empty list. Spaces stay on the pieces until ShowAdRoutine trims them.
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= strategy.size()) {
        size_t comma = strategy.find(',', start);
        if (comma == std::string::npos) comma = strategy.size();
        if (comma > start) out.push_back(strategy.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

void PlatformManager::showAd(const std::string& scene, Action success, Fail fail) {
    // A scene with no configured strategy yields an empty list, which ShowAdRoutine treats as a
    // success, so the caller's success action still runs.
    const std::string strategy = RemoteConfig::Instance().getAdConfig<std::string>(scene, "");
    showAd(scene, SplitStrategy(strategy), std::move(success), std::move(fail));
}

void PlatformManager::showAd(const std::string& scene, std::vector<std::string> adList, Action success,
                             Fail fail) {
    if (adList.empty()) {
        Log::Info("广告场景:" + scene + ",没有配置广告策略");
    } else {
        std::string joined;
        for (size_t i = 0; i < adList.size(); ++i) joined += (i ? "," : "") + adList[i];
        Log::Info("广告场景:" + scene + ",策略:" + joined);
    }
    StartCoroutine(ShowAdRoutine(scene, std::move(adList), std::move(success), std::move(fail)));
}

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The callback shares ownership of the Pending, so an answer that comes after the routine has
// ended still writes to live memory. If it is called more than once, the highest code and its
// message are kept: 1 and then 0 stays 1.
AdapterBase::AdCallback Answer(const std::shared_ptr<Pending>& p) {
    return [p](int code, const std::string& message) {
        {
            std::lock_guard lock(p->mutex);
            if (code > p->code) {
                p->code = code;
                p->message = message;
            }
        }
        p->done = true;
    };
}

}  // namespace

// The parameters are taken by value because the routine outlives the call that started it.
// Rewarded videos and boxes are waited for in turn; a token that matches no branch is passed over.
engine::Routine PlatformManager::ShowAdRoutine(std::string scene, std::vector<std::string> adList,
                                               Action success, Fail fail) {
    int result = 0;
    std::string errMsg;
    for (size_t i = 0; i < adList.size(); ++i) {
        const std::string token = Trim(adList[i]);
        if (token == "rewardedAd") {
            auto p = std::make_shared<Pending>();
            showVideo(Answer(p));
            co_await engine::Wait(0.1f);
            while (!p->done) co_await engine::NextFrame();
            // Taken after the last wait of this step and released at the end of the block, so the
            // lock is not held while the routine is suspended.
            std::lock_guard lock(p->mutex);
            if (p->code > result) {
                errMsg = p->message;
                result = p->code;
            }
        } else if (token == "customAd" || token == "interstitialAd") {
            // The entries equal to this one right after it show one after another, beside the strategy.
            int count = 1;
            while (i + 1 < adList.size() && adList[i + 1] == token) {
                ++count;
                ++i;
            }
            // Not awaited, so the group's outcome does not reach result. For
            // "customAd,customAd,box" the count is 2, i moves to the second entry, and the box
            // step begins while the two ads are still showing.
            StartCoroutine(GroupRoutine(token, count));
        } else if (token == "box") {
            // Steps alternate between two boxes: currentBox 0, 1, 2 gives index 0, 1, 0. A box
            // that still exists is used again, so its orientation is the one chosen when it was
            // spawned.
            const int index = currentBox % 2;
            ++currentBox;
            boxList.resize(2);
            VideoBox* box = boxList[index].Get();
            if (!box) {
                const bool portrait = engine::Screen::height() >= engine::Screen::width();
                Log::Info(portrait ? "当前屏幕方向是竖屏" : "当前屏幕方向是横屏");
                engine::GameObject* go =
                    PlatformUi::Spawn(portrait ? "PortraitBox" : "LandscapeBox", CanvasTransform());
                box = go ? go->GetComponent<VideoBox>() : nullptr;
                boxList[index] = box;
            }
            if (!box) {
                Log::Error("PlatformManager: no reward box in this build; the step is skipped");
                // Leaves result untouched, so a missing box does not turn the strategy into a
                // failure.
                continue;
            }
            auto done = std::make_shared<bool>(false);
            box->BeginBox(index, [done] {
                Log::Info("宝箱结束");
                *done = true;
            });
            co_await engine::Wait(0.1f);
            while (!*done) co_await engine::NextFrame();
        }
    }
    // result holds the highest code among the rewarded videos, so one failed video is enough to
    // call fail, with that video's message. Exactly one of the two actions applies, and either may
    // be empty.
    if (result != 0) {
        if (fail) fail(errMsg);
    } else if (success) {
        success();
    }
}

// Shows the ads one at a time, each after the previous one has answered. It calls the adapter
// directly, so the cooldown in showCustomAd is neither checked nor restarted here.
engine::Routine PlatformManager::GroupRoutine(std::string token, int count) {
    for (int n = 0; n < count; ++n) {
        auto p = std::make_shared<Pending>();
        if (token == "customAd") {
            const int w = engine::Screen::width(), h = engine::Screen::height();
            // Centre of the screen, full width and a third of the height, in whole numbers: a 1080
            // x 2400 screen gives position (540, 1200) and size (1080, 800).
            adapter->showCustomAd(engine::Vec3(w / 2, h / 2, 0), engine::Vec2(w, h / 3), Answer(p));
        } else {
            adapter->showInterstitialAd(Answer(p));
        }
        co_await engine::Wait(0.1f);
        while (!p->done) co_await engine::NextFrame();
    }
}

void PlatformManager::showVideo(AdapterBase::AdCallback callback) {
    ++videoCount;
    // Counts requests, not finished videos, and compares for equality, so with the default of 3
    // the event goes out on the third request and not on the fourth.
    if (videoCount == RemoteConfig::Instance().getConfig<int32_t>("TrackVideoCount", 3)) {
        StartCoroutine(RemoteConfig::Instance().trackUCEvent(67), "trackUCEvent");
    }
    adapter->showVideo(std::move(callback));
}

void PlatformManager::showInterstitialAd(AdapterBase::AdCallback callback) {
    adapter->showInterstitialAd(std::move(callback));
}

void PlatformManager::showCustomAd(engine::Vec3 pos, engine::Vec2 size, AdapterBase::AdCallback callback) {
    const int64_t now = engine::WallClock::NowMilliseconds();
    // Whole seconds, rounded down: with an interval of 30, a call 12,900 ms after the last one
    // counts as 12, is refused with code 1 and reports 18 seconds left. The time is stored on the
    // request, whatever the ad answers.
    const int64_t seconds = (now - customAdLastTime) / 1000;
    if (seconds >= customAdInterval) {
        customAdLastTime = now;
        adapter->showCustomAd(pos, size, std::move(callback));
    } else if (callback) {
        callback(1, engine::Format("广告冷却中,剩余冷却时间:{0}秒", customAdInterval - seconds));
    }
}

bool PlatformManager::isBannerOpened() { return openBanner && adapter->isBannerOpened(); }

void PlatformManager::showBanner(bool force) {
    // force passes over both the remote OpenBanner switch and the adapter's own answer.
    if (isBannerOpened() || force) adapter->showBanner();
}

void PlatformManager::hideBanner() { adapter->hideBanner(); }

void PlatformManager::addClickTimes() {
    ++clickTimes;
    Log::Info(engine::Format("点击次数:{0}", clickTimes));
    // Each matching count starts its own strategy: with entries for 2 and 3, click 4 shows the
    // first and click 6 shows both. Clicks made before initSDK fills the table are still counted.
    for (const auto& [count, strategy] : clickDict)
        if (clickTimes % count == 0) showAd(engine::Format("{0}次点击广告", count), SplitStrategy(strategy));
}

void PlatformManager::Step(float dt) {
    // time advances just while running is set, so a pause does not count towards the intervals.
    // The back key and the adapter's update wait for it too.
    if (running) {
        const float previous = time;
        time += dt;
        for (const auto& [interval, strategy] : intervalDict) {
            const float period = static_cast<float>(interval);
            // The remainder drops when time passes a multiple of the period. For 30, going from
            // 29.99 to 30.01 compares 29.99 with about 0.01 and shows the ad; going from 10.00 to
            // 10.02 does not.
            if (std::fmod(previous, period) > std::fmod(time, period))
                showAd(engine::Format("{0}秒间隔广告", interval), SplitStrategy(strategy));
        }
        if (engine::Input::backPressed()) adapter->exitGame();
        adapter->update();
    }
}

void PlatformManager::Update() { Step(engine::FrameTime::Delta()); }

// ---- agreement

void PlatformManager::ShowPrivacyPolicy() {
    const std::string url = adapter->getPrivacyUrl();
    if (url.empty()) {
        Log::Warning("PlatformManager: this build has no privacy policy address");
        showTip("The privacy policy cannot be opened in this build.");
        return;
    }
    if (!engine::UrlOpener::Open(url)) showTip("The privacy policy cannot be opened in this build.");
}

void PlatformManager::ShowUserAgreement() {
    engine::GameObject* panel = PlatformUi::Spawn("UserAgreement", CanvasTransform());
    engine::ui::Text* text = PlatformUi::TextAt(panel, "Scroll View/Viewport/Content/Content");
    if (!text) {
        if (panel) Log::Error("PlatformManager: the user agreement has no text to fill in");
        return;
    }
    // Each line of the authored text is one paragraph's language key.
    std::string body;
    // A reference to the label's own string, so the translated text is gathered in body and
    // SetText waits until the loop has finished reading the keys.
    const std::string& keys = text->text();
    for (size_t start = 0; start < keys.size();) {
        size_t end = keys.find('\n', start);
        if (end == std::string::npos) end = keys.size();
        if (end > start)
            body += (body.empty() ? "" : "\n\n") + RefLanguage::GetValue(keys.substr(start, end - start));
        start = end + 1;
    }
    // The operator's texts are shown as written, never read as markup.
    text->supportRichText = false;
    text->SetText(FillAgreement(body, PlatformConfig::Instance()));
}

// Stores the 1 that HasAgreed looks for and saves at once, so the consent does not depend on a
// later save. A waiting waitAgreement picks it up at its next check.
void PlatformManager::agreeAgreement() {
    LocalSave::SetInt(kAgreementKey, 1);
    LocalSave::SaveAll();
}

// ---- services

void PlatformManager::showTip(const std::string& msg) {
    engine::GameObject* tip = PlatformUi::Spawn("ADTip", CanvasTransform());
    if (!tip) return;
    if (engine::ui::Text* t = PlatformUi::TextAt(tip, "Text")) t->SetText(msg);
    StartCoroutine(TipRoutine(tip));
}

// Takes a Ref because the tip may be destroyed by something else during the wait; Get then returns
// null and nothing is left to do.
engine::Routine PlatformManager::TipRoutine(engine::Ref<engine::GameObject> tip) {
    co_await engine::Wait(kTipSeconds);
    if (engine::GameObject* t = tip.Get()) t->scene().Destroy(t);
}

void PlatformManager::openLogView() {
    // The view is spawned on first use and kept, then shown again by the lines below. logList has
    // been collecting since CreationStep, so the view also gets lines logged before it was opened.
    if (!logGo.Get()) {
        engine::GameObject* go = PlatformUi::Spawn("Log", CanvasTransform());
        if (!go) return;
        logGo = go;
        logScroll = go->GetComponent<LogView>();
        if (LogView* v = logScroll.Get()) v->Bind(&logList);
    }
    logGo.Get()->SetActive(true);
    logGo.Get()->transform().SetAsLastSibling();
}

void PlatformManager::vibrateShort() {
    const int64_t now = engine::WallClock::NowMilliseconds();
    // Calls within 100 ms of the last vibration are dropped: after one at 1000, a call at 1100 is
    // ignored and one at 1101 vibrates. Dropped calls do not move the timestamp, so a steady
    // stream still vibrates at intervals.
    if (now - _nearestVibrateTimestampMillisecond > 100) {
        _nearestVibrateTimestampMillisecond = now;
        adapter->vibrate("light");
    }
}

void PlatformManager::exitGame() { adapter->exitGame(); }

// Clearing running stops Step, and with it the interval clock, the back key and adapter updates,
// until resume sets it again. Strategies already started are not cancelled here.
void PlatformManager::pause() {
    running = false;
    adapter->pause();
}

void PlatformManager::resume() {
    running = true;
    adapter->resume();
}

// Reached through the quit listener that CreationStep registers, and gives the adapter its last
// call before the application ends.
void PlatformManager::OnQuit() {
    Log::Info("Application is quitting");
    adapter->onApplicationQuit();
}
