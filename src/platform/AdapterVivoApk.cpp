/*
 * Connects the game's ad, privacy and exit calls to the vivo Java SDK through reflection-style
 * calls and listener proxies. The game's callbacks sit in the adapter, while ad handles, counters
 * and listeners sit in a shared State that the listeners reach through weak pointers. A request
 * takes the next number, builds parameters, then a listener and an ad, and starts the load; the
 * answer comes back through the listener, often on another thread, and counts only while its
 * number is current. The rewarded video is loaded ahead, after init and after each close, whereas
 * the other kinds load when shown.
 */
#include "platform/AdapterVivoApk.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/java/Java.h"
#include "engine/java/JavaActivity.h"
#include "engine/java/JavaProxy.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/routine/RoutineWaits.h"
#include "platform/config/BuildSettings.h"
#include "platform/config/PlatformConfig.h"

using engine::Log;
using engine::java::Java;
using engine::java::JavaActivity;
using engine::java::JavaArg;
using engine::java::JavaObject;
using engine::java::JavaProxy;
using engine::java::JavaProxyCall;

namespace {
const char* const kWxAppid = "传入自己的微信appid";
const char* const kAdParamsBuilder = "com.vivo.mobilead.unified.base.AdParams$Builder";
const char* const kLayoutParams = "android.widget.RelativeLayout$LayoutParams";

// The vendor classes, resolved on the main thread at start-up so that Java threads find them.
const char* const kClasses[] = {
    "com.vivo.unionsdk.open.VivoUnionSDK",
    "com.vivo.unionsdk.open.VivoExitCallback",
    "com.vivo.mobilead.manager.VivoAdManager",
    "com.vivo.mobilead.model.VAdConfig$Builder",
    "com.vivo.mobilead.manager.VInitCallback",
    kAdParamsBuilder,
    "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAd",
    "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener",
    "com.vivo.mobilead.unified.banner.UnifiedVivoBannerAd",
    "com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener",
    "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAd",
    "com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener",
    "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAd",
    "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener",
    kLayoutParams,
    "android.widget.RelativeLayout",
};

// Encodes text for use in a URL query, byte by byte: letters, digits and the four marks - _ . ~
// stay, and any other byte becomes % and two hex digits. A space (0x20) becomes %20, and a UTF-8
// letter of two bytes such as C3 A9 becomes %C3%A9.
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would be invalid for isalnum and would index outside the
    // hex table.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

// Everything the listeners touch; they hold it weakly, so a callback after the adapter is gone finds
// nothing and is dropped.
struct AdapterVivoApk::State {
    // Guards the owner, its callbacks and the request state shared by game and vendor threads.
    // Recursive, so a listener called back on a thread that already holds it can lock again
    // instead of deadlocking.
    std::recursive_mutex mutex;
    // Null once the adapter is destroyed. Callbacks and configuration are reached through it, so
    // test it under the lock before use.
    AdapterVivoApk* owner = nullptr;
    JavaObject vivoAdManager;
    // 1 while the ad SDK's init is unanswered. Atomic because the init listener lowers it without
    // taking the mutex.
    std::atomic<int> pending{0};

    JavaObject _rewardedAd;
    // Loads begun since the last reset. init, showVideo and OnRewardedClose set it back to 0,
    // which grants a new round of tries.
    int _rewardedAdRetryCnt = 0;
    // Set by the live load's onAdReady and cleared together with _rewardedAd when a new load
    // begins, so it never describes an older ad.
    bool _isRewardedAdReady = false;
    int rewardedAttempt = 0;  // which load the live listener belongs to
    // Set by onRewardVerify and read when the ad closes: it alone separates a rewarded close (code
    // 0) from a cancelled one (code 1).
    bool rewardedEnded = false;
    // Lets one close through per load; a repeated onAdClose would otherwise end a request twice.
    bool rewardedClosed = false;
    JavaProxy rewardedListener;

    JavaObject _bannerAd, _interstitialAd, _nativeAd, _nativeView;
    JavaProxy bannerListener, interstitialListener, nativeListener, initCallback, exitCallback;
    int rewardedAdIndex = 0, bannerAdIndex = 0, interstitialAdIndex = 0, customAdIndex = 0;
    int bannerRequest = 0, interstitialRequest = 0,
        customRequest = 0;  // a banner made on the UI thread after a newer show or a hide goes at once

    // ids[counter mod count], the counter going up by one; "" (logged) when the build has none.
    static std::string Pick(const std::vector<std::string>& ids, int& counter, const char* kind) {
        if (ids.empty()) {
            Log::Error(std::string("VIVO 没有配置") + kind + "广告位");
            return {};
        }
        // With three ids and a counter starting at 0, successive requests use entries 0, 1, 2 and
        // then 0 again. The counter moves on when an id is handed out, whether or not its ad
        // loads.
        return ids[static_cast<size_t>(counter++) % ids.size()];
    }

    // Answers request `request` of one kind once, to whoever asked; a late word of an earlier request finds a
    // newer one and is dropped.
    static void Answer(const std::weak_ptr<State>& weak, int State::*current,
                       AdCallback AdapterVivoApk::*callback, int request, int code,
                       const std::string& message) {
        auto s = weak.lock();
        if (!s) return;
        AdCallback cb;
        {
            std::lock_guard lock(s->mutex);
            if (!s->owner || request != (*s).*current) return;
            // Taking the callback out under the lock is what makes the answer single: a second
            // event of the same request, such as a close after a failure, finds null. It is then
            // called after the lock is released, so the callback may start another ad.
            cb = std::exchange(s->owner->*callback, nullptr);
        }
        if (cb) cb(code, message);
    }

    // The SDK's error as text; its class when its toString fails.
    static std::string ErrorText(const JavaProxyCall& call) {
        std::string text = call.ArgText(0);
        return text.empty() ? std::string("VivoAdError") : text;
    }

    // Builds the ad parameters for one ad slot. A failed step leaves a null object that skips the
    // remaining steps, so callers test only the result. A negative refreshSeconds leaves the
    // refresh interval unset; only the banner passes one.
    static JavaObject Params(const std::string& id, int refreshSeconds = -1) {
        JavaObject b = Java::New(kAdParamsBuilder, {id});
        if (!b) return {};
        b = Java::Call(b, "setWxAppid", {kWxAppid}).Object();
        if (b && refreshSeconds >= 0)
            b = Java::Call(b, "setRefreshIntervalSeconds", {int32_t{refreshSeconds}}).Object();
        return b ? Java::Call(b, "build").Object() : JavaObject{};
    }

    // The pending rewarded callback, called without the lock (the game may ask for the next video).
    void CallRewarded(int code, const std::string& message) {
        AdCallback cb;
        {
            std::lock_guard lock(mutex);
            // Copied, not taken: the callback stays registered until OnRewardedClose takes it or
            // showVideo replaces it. A caller can therefore hear code 2 for several failed loads
            // of one request and must accept repeated failure answers.
            if (owner) cb = owner->rewardedCallback;
        }
        if (cb) cb(code, message);
    }

    // In these methods `self` must be the shared pointer that owns this State, since the listeners
    // take their weak pointers from it.
    void CreateRewardedAd(bool autoPlay, const std::shared_ptr<State>& self);
    JavaProxy MakeRewardedListener(const std::shared_ptr<State>& self, int attempt, bool autoPlay);
    void OnRewardedClose(int attempt, const std::shared_ptr<State>& self);
    static JavaObject ContentParams(std::initializer_list<const char*> rules);
};

// Layout parameters for adding an ad view to the activity. The rules are given by the names of
// RelativeLayout constants and looked up at run time; a name that cannot be read is skipped,
// leaving the view without that rule. The result is null when the object could not be made.
JavaObject AdapterVivoApk::State::ContentParams(std::initializer_list<const char*> rules) {
    JavaObject params = Java::New(kLayoutParams, {int32_t{-1}, int32_t{-2}});  // full width, content height
    for (const char* rule : rules)
        if (auto verb = Java::GetStaticInt("android.widget.RelativeLayout", rule); verb && params)
            Java::Call(params, "addRule", {*verb});
    return params;
}

// The vendor's code is never called with the lock held: its callbacks take the lock on their own threads.
void AdapterVivoApk::State::CreateRewardedAd(bool autoPlay, const std::shared_ptr<State>& self) {
    // Replaces the current rewarded ad by a new load. State changes happen in short locked
    // sections, and the attempt number is compared again after each gap, because another thread
    // may have begun a newer load meanwhile. With autoPlay the ad is shown as soon as it is ready;
    // without it the ad waits for showVideo.
    JavaObject old, listener;
    std::string id;
    int attempt = 0;
    bool giveUp = false;
    {
        std::lock_guard lock(mutex);
        if (!owner) return;
        old = std::exchange(_rewardedAd, {});
        _isRewardedAdReady = false;
        // The old value is compared, so counts 0, 1 and 2 load and a count of 3 gives up: three
        // loads per round. Giving up leaves _rewardedAd empty, which makes the next showVideo
        // start a fresh round.
        if (_rewardedAdRetryCnt++ > 2) {
            giveUp = true;
        } else {
            Log::Info(engine::Format("VIVO 创建激励视频广告 第{0}次加载", _rewardedAdRetryCnt));
            rewardedEnded = false;
            rewardedClosed = false;
            // Raising the number silences the listener of every earlier load, whose captured
            // attempt no longer matches.
            attempt = ++rewardedAttempt;
            id = Pick(owner->get_config().RewardedId, rewardedAdIndex, "激励视频");
            rewardedListener = MakeRewardedListener(self, attempt, autoPlay);
            listener = rewardedListener.object();
        }
    }
    // The old ad is destroyed before the new one is made, also when giving up.
    if (old) Java::Call(old, "destroy");
    if (giveUp) {
        Log::Error("VIVO 创建激励视频广告 尝试次数过多,激励视频广告加载失败");
        CallRewarded(2, "尝试次数过多,激励视频广告加载失败");
        return;
    }
    JavaObject params = id.empty() ? JavaObject{} : Params(id);
    // A missing id, failed parameters or a missing listener all end in a null ad, which is handled
    // below like a refused load.
    JavaObject ad = params && listener
                        ? Java::New("com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAd",
                                    {JavaActivity::Context(), params, listener})
                        : JavaObject{};
    {
        std::lock_guard lock(mutex);
        if (attempt != rewardedAttempt || !owner) {
            if (ad) Java::Call(ad, "destroy");  // a newer request took over meanwhile
            return;
        }
        _rewardedAd = ad;  // before loadAd: its answer may come at once, on this thread
    }
    // An accepted load ends the work here; success or failure then arrives through the listener,
    // which starts the next try itself.
    if (ad && Java::Call(ad, "loadAd").ok) return;
    {
        std::lock_guard lock(mutex);
        if (attempt != rewardedAttempt) return;
        _rewardedAd = {};
    }
    // The SDK refused before it could call back: the same as a failed load, so the caller hears.
    CallRewarded(2, "激励视频广告加载失败");
    // Each such call raises the retry count, so the chain ends at the give-up branch, provided
    // nothing resets the count in between.
    CreateRewardedAd(autoPlay, self);
}

JavaProxy AdapterVivoApk::State::MakeRewardedListener(const std::shared_ptr<State>& self, int attempt,
                                                      bool autoPlay) {
    // Weak, because State holds the proxy and the proxy holds this lambda: a shared pointer here
    // would form a cycle and keep State alive.
    std::weak_ptr<State> weak = self;
    return JavaProxy::Create(
        "com.vivo.mobilead.unified.reward.UnifiedVivoRewardVideoAdListener",
        [weak, attempt, autoPlay](const JavaProxyCall& call) -> JavaArg {
            auto s = weak.lock();
            if (!s) {
                Log::Warning("VIVO 激励视频广告 " + call.method + " 在适配器销毁后到达, 已忽略");
                return nullptr;
            }
            // True while this listener's load is the live one; an earlier load's late word is dropped.
            auto live = [&] { return attempt == s->rewardedAttempt && s->owner; };
            if (call.method == "onAdReady") {
                Log::Info("VIVO 激励视频广告onAdReady");
                JavaObject ad;
                {
                    std::lock_guard lock(s->mutex);
                    if (!live()) return nullptr;
                    s->_isRewardedAdReady = true;
                    // The handle is copied under the lock so that the show call below can run
                    // without it.
                    ad = s->_rewardedAd;
                }
                if (autoPlay && ad) Java::Call(ad, "showAd", {JavaActivity::Current()});
            } else if (call.method == "onRewardVerify") {
                Log::Info("VIVO 激励视频广告onRewardVerify");
                std::lock_guard lock(s->mutex);
                // Only noted here. The reward is given when the ad closes, so the game's callback
                // does not run while the video is still on screen.
                if (live()) s->rewardedEnded = true;
            } else if (call.method == "onAdFailed") {
                const std::string error = State::ErrorText(call);
                Log::Info("VIVO 激励视频广告onAdFailed: " + error);
                {
                    std::lock_guard lock(s->mutex);
                    if (!live()) return nullptr;
                }
                s->CallRewarded(2, error);
                // The retry keeps autoPlay, so a video the player is waiting for still starts by
                // itself if a later load succeeds, while a preload stays silent.
                s->CreateRewardedAd(autoPlay, s);
            } else if (call.method == "onAdClose") {
                Log::Info("VIVO 激励视频广告onAdClose");
                {
                    std::lock_guard lock(s->mutex);
                    if (!live()) return nullptr;
                    if (s->rewardedClosed) {
                        Log::Warning("VIVO 激励视频广告onAdClose 重复, 已忽略");
                        return nullptr;
                    }
                    s->rewardedClosed = true;
                }
                // Moves the end of the request to the main thread, where the game's callback then
                // runs. The weak pointer is locked again because the adapter may be destroyed
                // before the posted job runs.
                engine::MainThreadDispatcher::Post([weak, attempt] {
                    if (auto st = weak.lock()) st->OnRewardedClose(attempt, st);
                });
            } else if (call.method == "onAdClick") {
                Log::Info("VIVO 激励视频广告onAdClick");
            } else if (call.method == "onAdShow") {
                Log::Info("VIVO 激励视频广告onAdShow");
            }
            return nullptr;
        });
}

// Ends a rewarded request: takes the callback, so that it hears the outcome once, and answers 0
// when the reward was verified for this attempt, otherwise 1.
void AdapterVivoApk::State::OnRewardedClose(int attempt, const std::shared_ptr<State>& self) {
    AdCallback cb;
    bool ended = false;
    {
        std::lock_guard lock(mutex);
        if (!owner) return;
        cb = std::exchange(owner->rewardedCallback, nullptr);  // this request is over
        ended = rewardedEnded && attempt == rewardedAttempt;
        _rewardedAdRetryCnt = 0;
    }
    if (ended) {
        Log::Info("VIVO 激励视频广告完成，发放奖励");
        if (cb) cb(0, "视频观看完成,获得奖励");
    } else {
        Log::Info("VIVO 激励视频广告取消关闭，不发放奖励");
        if (cb) cb(1, "观看完整视频才能获得奖励");
    }
    // Loads the next video ahead, with the retry count back at 0. It comes after the callback
    // because it clears the two flags this close was judged by.
    CreateRewardedAd(false, self);
}

AdapterVivoApk::AdapterVivoApk() : state_(std::make_shared<State>()) { state_->owner = this; }

AdapterVivoApk::~AdapterVivoApk() {
    // Waits for any listener inside a locked section, then cuts the link to the adapter before the
    // proxies are released. A callback already under way that still holds State finds a null owner
    // and stops.
    std::lock_guard lock(state_->mutex);
    state_->owner = nullptr;
    state_->rewardedListener.Release();
    state_->bannerListener.Release();
    state_->interstitialListener.Release();
    state_->nativeListener.Release();
    state_->initCallback.Release();
    state_->exitCallback.Release();
}

const PlatformConfig& AdapterVivoApk::get_config() { return AdapterBase::get_config(); }

engine::Routine AdapterVivoApk::init() {
    // The routine keeps its own share of State, so it can resume after a wait even if the adapter
    // was destroyed meanwhile. Code after the wait must use `s`, not members of the adapter.
    std::shared_ptr<State> s = state_;
    for (const char* cls : kClasses) Java::PreloadClass(cls);
    // Set before the init call, since the answer may come before that call returns.
    s->pending = 1;
    JavaObject context = JavaActivity::Context();
    Java::CallStatic("com.vivo.unionsdk.open.VivoUnionSDK", "onPrivacyAgreed", {context});
    Log::Info("VIVO VivoUnionSDK SDK初始化成功");
    s->vivoAdManager = Java::CallStatic("com.vivo.mobilead.manager.VivoAdManager", "getInstance").Object();
    Log::Info("VIVO 准备初始化广告SDK");
    Log::Info("VIVO 准备生成广告SDK初始化参数");
    JavaObject config = Java::New("com.vivo.mobilead.model.VAdConfig$Builder");
    if (config) config = Java::Call(config, "setMediaId", {get_config().AdAppId}).Object();
    if (config) config = Java::Call(config, "setDebug", {true}).Object();
    if (config) config = Java::Call(config, "build").Object();
    std::weak_ptr<State> weak = s;
    s->initCallback = JavaProxy::Create("com.vivo.mobilead.manager.VInitCallback",
                                        [weak](const JavaProxyCall& call) -> JavaArg {
                                            auto st = weak.lock();
                                            if (!st) return nullptr;
                                            // Compared with the method name that the proxy
                                            // reports, so this spelling must stay as it is.
                                            if (call.method == "suceess") {
                                                Log::Info("VIVO 广告SDK初始化成功");
                                                --st->pending;
                                            } else if (call.method == "failed") {
                                                Log::Info("广告SDK初始化失败 msg=" + State::ErrorText(call));
                                                --st->pending;
                                            }
                                            return nullptr;
                                        });
    const bool asked =
        s->vivoAdManager && config &&
        Java::Call(s->vivoAdManager, "init", {JavaActivity::Application(), config, s->initCallback.object()})
            .ok;
    // Without the call there is no answer to wait for: start-up goes on as after a failed init.
    if (!asked) {
        Log::Error("广告SDK初始化失败 msg=the SDK could not be called");
        s->pending = 0;
    }
    // Start-up waits here, looking every half second, until the listener reports success or
    // failure. Both count as an answer, so a failed init still goes on to the first preload.
    while (s->pending >= 1) {
        Log::Info("VIVO 等待广告SDK初始化");
        co_await engine::Wait(0.5f);
    }
    {
        std::lock_guard lock(s->mutex);
        s->_rewardedAdRetryCnt = 0;
    }
    s->CreateRewardedAd(false, s);
}

std::string AdapterVivoApk::getPrivacyUrl() {
    // The project id is encoded so that characters such as & or # in it cannot break up the query.
    return BuildSettings::PublisherHost() +
           "/api/vivo_yszc.html?projectId=" + PercentEncode(get_config().ProjectID);
}

// Plays the loaded video if there is one, or starts a load that plays itself if no ad exists. The
// callback is stored first, so even an immediate failure reaches this caller.
void AdapterVivoApk::showVideo(AdCallback cb) {
    JavaObject ready;
    bool create = false;
    {
        std::lock_guard lock(state_->mutex);
        rewardedCallback = std::move(cb);
        state_->_rewardedAdRetryCnt = 0;
        if (state_->_isRewardedAdReady && state_->_rewardedAd)
            ready = state_->_rewardedAd;
        else
            create = !state_->_rewardedAd;
        // else a preload is still loading: it is not played by itself when it becomes ready.
    }
    // Called after the lock is released, because the SDK may call the listener back from inside
    // showAd.
    if (ready && !Java::Call(ready, "showAd", {JavaActivity::Current()}).ok)
        state_->CallRewarded(2, "激励视频广告播放失败");
    if (create) state_->CreateRewardedAd(true, state_);
}

void AdapterVivoApk::showBanner() {
    // Removes the banner on screen and outdates its request before the new one begins, so two
    // banners do not stack up.
    hideBanner();
    std::string id;
    int request = 0;
    {
        std::lock_guard lock(state_->mutex);
        id = State::Pick(get_config().BannerId, state_->bannerAdIndex, "横幅");
        request = ++state_->bannerRequest;
    }
    // The banner is the one kind with a refresh interval, here 30 seconds. Without an id or
    // parameters the method ends quietly, as a banner has no callback to answer.
    JavaObject params = id.empty() ? JavaObject{} : State::Params(id, 30);
    if (!params) return;
    std::weak_ptr<State> weak = state_;
    JavaProxy bannerListener =
        JavaProxy::Create("com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener",
                          [weak, request](const JavaProxyCall& call) -> JavaArg {
                              if (call.method == "onAdReady") {
                                  Log::Info("VIVO 横幅广告onAdReady");
                                  auto s = weak.lock();
                                  if (!s) return nullptr;
                                  {
                                      std::lock_guard lock(s->mutex);
                                      // If the first show ran as request 2, a later hide raises
                                      // the number to 3, and a view that becomes ready for request
                                      // 2 is not added to the screen.
                                      if (request != s->bannerRequest) return nullptr;  // hidden or replaced
                                  }
                                  JavaObject view = call.Arg(0);
                                  JavaActivity::RunOnUiThread([view] {
                                      JavaObject activity = JavaActivity::Current();
                                      if (view && activity)
                                          Java::Call(activity, "addContentView",
                                                     {view, State::ContentParams({"ALIGN_PARENT_BOTTOM"})});
                                  });
                              } else if (call.method == "onAdShow") {
                                  Log::Info("VIVO 横幅广告onAdShow");
                              } else if (call.method == "onAdFailed") {
                                  Log::Info("VIVO 横幅广告onAdFailed:" + State::ErrorText(call));
                              } else if (call.method == "onAdClick") {
                                  Log::Info("VIVO 横幅广告onAdClick");
                              } else if (call.method == "onAdClose") {
                                  Log::Info("VIVO 横幅广告onAdClose");
                              }
                              return nullptr;
                          });
    JavaObject listener = bannerListener.object();
    {
        std::lock_guard lock(state_->mutex);
        state_->bannerListener = std::move(bannerListener);
    }
    // The banner is made on the UI thread, so this job may run after the method has returned and
    // after another show or hide. Only the weak pointer and copied handles are captured.
    JavaActivity::RunOnUiThread([weak, params, listener, request] {
        auto s = weak.lock();
        if (!s) return;
        JavaObject ad = Java::New("com.vivo.mobilead.unified.banner.UnifiedVivoBannerAd",
                                  {JavaActivity::Current(), params, listener});
        if (ad) Java::Call(ad, "loadAd");
        bool hidden = false;
        {
            std::lock_guard lock(s->mutex);
            // Checked again after the ad is made, under the same lock that hideBanner uses: either
            // the ad is stored where a hide will find it, or this job destroys it.
            hidden = request != s->bannerRequest;
            if (!hidden) s->_bannerAd = ad;
        }
        if (hidden && ad) Java::Call(ad, "destroy");  // hidden before it was made
    });
}

void AdapterVivoApk::hideBanner() {
    JavaObject banner;
    {
        std::lock_guard lock(state_->mutex);
        // Raised even when no banner exists yet, which cancels one that is still being made or
        // loaded.
        ++state_->bannerRequest;
        banner = std::exchange(state_->_bannerAd, {});
    }
    if (banner) JavaActivity::RunOnUiThread([banner] { Java::Call(banner, "destroy"); });
}

// Loads an interstitial and shows it as soon as it is ready. The game hears 0 when the ad closes
// and 2 when loading or showing fails. Callback, request number and listener change under one
// lock, so an event cannot pair the new callback with an old number.
void AdapterVivoApk::showInterstitialAd(AdCallback cb) {
    std::weak_ptr<State> weak = state_;
    std::string id;
    JavaObject listener;
    int request = 0;
    // Answers this request once; a late word of an earlier one finds a newer request and is dropped.
    auto answer = [weak](int request, int code, const std::string& message) {
        State::Answer(weak, &State::interstitialRequest, &AdapterVivoApk::interstitialCallback, request, code,
                      message);
    };
    {
        std::lock_guard lock(state_->mutex);
        interstitialCallback = std::move(cb);
        request = ++state_->interstitialRequest;
        id = State::Pick(get_config().InterstitialId, state_->interstitialAdIndex, "插屏");
        state_->interstitialListener =
            JavaProxy::Create("com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener",
                              [weak, answer, request](const JavaProxyCall& call) -> JavaArg {
                                  auto s = weak.lock();
                                  if (!s) return nullptr;
                                  if (call.method == "onAdReady") {
                                      Log::Info("VIVO 插屏广告onAdReady");
                                      JavaObject ad;
                                      {
                                          std::lock_guard lock(s->mutex);
                                          if (request != s->interstitialRequest) return nullptr;
                                          // Already set at this point, because the handle is
                                          // stored before loadVideoAd is called.
                                          ad = s->_interstitialAd;
                                      }
                                      if (!Java::Call(ad, "showVideoAd", {JavaActivity::Current()}).ok)
                                          answer(request, 2, "插屏广告播放失败");
                                  } else if (call.method == "onAdFailed") {
                                      const std::string error = State::ErrorText(call);
                                      Log::Info("VIVO 插屏广告onAdFailed: " + error);
                                      answer(request, 2, error);
                                  } else if (call.method == "onAdClose") {
                                      Log::Info("VIVO 插屏广告onAdClose");
                                      answer(request, 0, "插屏广告关闭");
                                  } else if (call.method == "onAdClick") {
                                      Log::Info("VIVO 插屏广告onAdClick");
                                  } else if (call.method == "onAdShow") {
                                      Log::Info("VIVO 插屏广告onAdShow");
                                  }
                                  return nullptr;
                              });
        listener = state_->interstitialListener.object();
    }
    JavaObject params = id.empty() ? JavaObject{} : State::Params(id);
    JavaObject ad = params && listener
                        ? Java::New("com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAd",
                                    {JavaActivity::Current(), params, listener})
                        : JavaObject{};
    {
        std::lock_guard lock(state_->mutex);
        state_->_interstitialAd = ad;  // before the load: its answer may come at once
    }
    // The listener may have reported the same failure already; Answer then finds no callback, and
    // the game hears it once.
    if (!ad || !Java::Call(ad, "loadVideoAd").ok) answer(request, 2, "插屏广告加载失败");
}

// Shows a native ad in the centre of the screen; the position and size arguments are not used. The
// request numbering and single answer work as for the interstitial.
void AdapterVivoApk::showCustomAd(engine::Vec3, engine::Vec2, AdCallback cb) {
    std::weak_ptr<State> weak = state_;
    std::string id;
    JavaObject listener, old;
    int request = 0;
    auto answer = [weak](int request, int code, const std::string& message) {
        State::Answer(weak, &State::customRequest, &AdapterVivoApk::customCallback, request, code, message);
    };
    {
        std::lock_guard lock(state_->mutex);
        customCallback = std::move(cb);
        request = ++state_->customRequest;
        // Taken out under the lock, so only this call destroys the previous view through State.
        old = std::exchange(state_->_nativeView, {});
        id = State::Pick(get_config().CustomId, state_->customAdIndex, "原生");
        state_->nativeListener = JavaProxy::Create(
            "com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener",
            [weak, answer, request](const JavaProxyCall& call) -> JavaArg {
                auto s = weak.lock();
                if (!s) return nullptr;
                if (call.method == "onAdReady") {
                    Log::Info("VIVO 原生广告onAdReady................");
                    JavaObject view = call.Arg(0);
                    {
                        std::lock_guard lock(s->mutex);
                        if (request != s->customRequest) return nullptr;
                        // Kept so that the next showCustomAd can remove this view if the player
                        // has not closed it.
                        s->_nativeView = view;
                    }
                    JavaActivity::RunOnUiThread([view] {
                        JavaObject activity = JavaActivity::Current();
                        if (view && activity)
                            Java::Call(
                                activity, "addContentView",
                                {view, State::ContentParams({"CENTER_HORIZONTAL", "CENTER_VERTICAL"})});
                    });
                } else if (call.method == "onAdFailed") {
                    const std::string error = State::ErrorText(call);
                    Log::Info("VIVO 原生广告onAdFailed................" + error);
                    answer(request, 2, error);
                } else if (call.method == "onAdClose") {
                    Log::Info("VIVO 原生广告onAdClose................");
                    // Destroyed on the UI thread, as the view was also added there; the game is
                    // answered without waiting for that job.
                    if (JavaObject view = call.Arg(0))
                        JavaActivity::RunOnUiThread([view] { Java::Call(view, "destroy"); });
                    answer(request, 0, "原生广告关闭");
                } else if (call.method == "onAdClick") {
                    Log::Info("VIVO 原生广告onAdClick................");
                } else if (call.method == "onAdShow") {
                    Log::Info("VIVO 原生广告onAdShow................");
                }
                return nullptr;
            });
        listener = state_->nativeListener.object();
    }
    // The previous ad's view goes first (the UI thread runs its jobs in order).
    if (old) JavaActivity::RunOnUiThread([old] { Java::Call(old, "destroy"); });
    JavaObject params = id.empty() ? JavaObject{} : State::Params(id);
    JavaObject ad = params && listener
                        ? Java::New("com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAd",
                                    {JavaActivity::Current(), params, listener})
                        : JavaObject{};
    {
        std::lock_guard lock(state_->mutex);
        state_->_nativeAd = ad;
    }
    // Covers a missing id, an ad that could not be made and a refused load with one answer, so the
    // caller is not left waiting.
    if (!ad || !Java::Call(ad, "loadAd").ok) answer(request, 2, "原生广告加载失败");
}

void AdapterVivoApk::exitGame() {
    // Opens the SDK's exit dialogue. The game ends only if the player confirms and the adapter
    // still exists; other events of the callback do nothing.
    std::weak_ptr<State> weak = state_;
    JavaProxy callback = JavaProxy::Create("com.vivo.unionsdk.open.VivoExitCallback",
                                           [weak](const JavaProxyCall& call) -> JavaArg {
                                               if (call.method == "onExitConfirm" && weak.lock()) {
                                                   Log::Info("VIVO 退出游戏");
                                                   // The activity's end is the app's end; the game's own quit
                                                   // path runs on the main thread.
                                                   engine::MainThreadDispatcher::Post([] {
                                                       if (JavaObject activity = JavaActivity::Current())
                                                           Java::Call(activity, "finish");
                                                   });
                                               }
                                               return nullptr;
                                           });
    JavaObject object = callback.object();
    {
        std::lock_guard lock(state_->mutex);
        // Stored before the SDK call, so that the destructor can release the proxy while the
        // dialogue is still open.
        state_->exitCallback = std::move(callback);
    }
    Java::CallStatic("com.vivo.unionsdk.open.VivoUnionSDK", "exit", {JavaActivity::Current(), object});
}
