// The Vivo adapter against the stand-in SDK on a real JVM: the call sequences read from the stand-in's
// record, the answers of every outcome on Java threads, and the rewarded video's close on the main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/FrameTime.h"
#include "engine/core/TestLogCapture.h"
#include "engine/java/Java.h"
#include "engine/java/JvmTestHost.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"
#include "platform/AdapterVivoApk.h"
#include "platform/config/BuildSettings.h"
#include "platform/config/PlatformConfig.h"

using engine::java::Java;

namespace {
// Collects what the adapter answers, and whether each answer came on the main thread. Callbacks
// may run on Java threads, hence the lock. The callback holds a pointer to this object, so the
// object must outlive every answer that can still arrive.
struct Answers {
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> got;
    std::vector<bool> onMain;
    AdapterBase::AdCallback Callback() {
        return [this](int code, const std::string& message) {
            std::lock_guard lock(mutex);
            got.emplace_back(code, message);
            onMain.push_back(Java::OnMainThread());
        };
    }
    // Hands over the answers and empties both lists, so each check sees only what came since the
    // last one. A test that needs onMain has to read it before calling this.
    std::vector<std::pair<int, std::string>> Take() {
        std::lock_guard lock(mutex);
        onMain.clear();
        return std::exchange(got, {});
    }
};

// Gives each test a fresh adapter with known placement ids. Rewarded video and custom ads get two
// ids each, so that switching between them shows in the record.
class AdapterVivoApkTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The dispatcher is shared by the whole process; work left by an earlier test must not run
        // in this one.
        engine::MainThreadDispatcher::Clear();
        auto& c = PlatformConfig::Instance();
        c.RewardedId = {"r1", "r2"};
        c.BannerId = {"b1"};
        c.InterstitialId = {"i1"};
        c.CustomId = {"c1", "c2"};
        c.AdAppId = "0123456789abcdef0123456789abcdef";
        // The space is there on purpose: the privacy page test expects it encoded in the address.
        c.ProjectID = "42 x";
        adapter = std::make_unique<AdapterVivoApk>();
    }
    void TearDown() override {
        // The adapter goes first, while the JVM fixture it works with is still up. Whatever it
        // left in the dispatcher is dropped last.
        adapter.reset();
        JvmTest::TearDown();
        engine::MainThreadDispatcher::Clear();
    }
    // The Java threads finish, then one frame's worth of main-thread work runs.
    void Settle() {
        Release();
        engine::MainThreadDispatcher::Drain();
        Join();
    }

    std::unique_ptr<AdapterVivoApk> adapter;
    Answers answers;
};

TEST_F(AdapterVivoApkTest, InitCallsTheSdksInOrderAndWaitsForTheirAnswer) {
    ScriptMode("later");
    engine::RoutineScheduler::Start(adapter->init());
    // TakeRecord also empties the record, so every later check sees only newer calls. Everything
    // up to the wait has to happen inside Start, without a single frame.
    EXPECT_EQ(TakeRecord(),
              "VivoUnionSDK.onPrivacyAgreed(Application)\n"
              "VivoAdManager.getInstance()\n"
              "VAdConfig$Builder.<init>()\n"
              "VAdConfig$Builder.setMediaId(0123456789abcdef0123456789abcdef)\n"
              "VAdConfig$Builder.setDebug(true)\n"
              "VAdConfig$Builder.build()\n"
              "VivoAdManager.init(Application,VAdConfig(0123456789abcdef0123456789abcdef,true))");
    for (int i = 0; i < 3; ++i) {  // no answer yet: it keeps waiting, 0.5 s at a time
        engine::FrameTime::Advance(0.3f);
        engine::RoutineScheduler::ResumeDue();
    }
    // The loop passed 0.9 s, so at least one half-second wait ended. Finding no answer must
    // neither repeat the init call nor start the preload.
    EXPECT_EQ(TakeRecord(), "");
    Release();  // the SDK answers on its own thread
    // Two steps of 0.3 s make 0.6 s, enough for a wait of 0.5 s to end wherever it began.
    engine::FrameTime::Advance(0.3f);
    engine::RoutineScheduler::ResumeDue();
    engine::FrameTime::Advance(0.3f);
    engine::RoutineScheduler::ResumeDue();
    // Then a rewarded video is preloaded from the first placement.
    EXPECT_EQ(TakeRecord(),
              "AdParams$Builder.<init>(r1)\nAdParams$Builder.setWxAppid(传入自己的微信appid)\nAdParams$"
              "Builder.build()\n"
              "UnifiedVivoRewardVideoAd.<init>(Application,AdParams(r1))\nUnifiedVivoRewardVideoAd.loadAd("
              "AdParams(r1))");
    // The scheduler outlives the test, so no routine of this adapter may stay in it.
    engine::RoutineScheduler::Clear();
}

TEST_F(AdapterVivoApkTest, InitGoesOnWhenTheSdkIsMissingOrFails) {
    for (const char* script : {"manager=null", "init=fail"}) {
        const std::string s = script;
        // Splits each entry at the equals sign: "init=fail" becomes the call Script("init",
        // "fail").
        Script(s.substr(0, s.find('=')), s.substr(s.find('=') + 1));
        TestLogCapture log;
        engine::RoutineHandle h = engine::RoutineScheduler::Start(adapter->init());
        // At most 0.9 s is allowed. A routine that waits forever for the SDK ends the loop too,
        // and then fails the check below.
        for (int i = 0; i < 3 && engine::RoutineScheduler::IsRunning(h); ++i) {
            engine::FrameTime::Advance(0.3f);
            engine::RoutineScheduler::ResumeDue();
        }
        EXPECT_FALSE(engine::RoutineScheduler::IsRunning(h)) << script;
        EXPECT_NE(TakeRecord().find("UnifiedVivoRewardVideoAd.loadAd"), std::string::npos) << script;
        engine::RoutineScheduler::Clear();
    }
}

TEST_F(AdapterVivoApkTest, RewardedVideoGrantsOnlyWhenWatchedAndOnlyOnTheMainThread) {
    struct Case {
        const char* events;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"show+reward+close", 0, "视频观看完成,获得奖励"},
        {"show+close", 1, "观看完整视频才能获得奖励"},
        {"show+reward+close+close", 0, "视频观看完成,获得奖励"},  // a second close grants nothing more
    };
    // The first round has to load its video before it can play. Later rounds find the one
    // preloaded after the round before.
    for (const Case& c : cases) {
        ScriptMode("thread");
        Script("reward.show", c.events);
        adapter->showVideo(answers.Callback());
        Settle();
        // Comparing the whole list also proves there is exactly one answer, even when the close
        // event comes twice. The list is read without the lock, which is fine because Settle has
        // joined the Java threads.
        EXPECT_EQ(answers.got, (std::vector<std::pair<int, std::string>>{{c.code, c.message}})) << c.events;
        EXPECT_EQ(answers.onMain, std::vector<bool>{true}) << c.events;
        answers.Take();
        // The next video is preloaded either way.
        EXPECT_NE(TakeRecord().find("UnifiedVivoRewardVideoAd.loadAd"), std::string::npos);
    }
}

TEST_F(AdapterVivoApkTest, PlacementsAlternateAndThreeFailedLoadsGiveUp) {
    ScriptMode("thread");
    // One outcome per load, used up in order. The list covers a single request, so the loads after
    // it succeed again.
    Script("reward.load", "fail,fail,fail");
    adapter->showVideo(answers.Callback());
    Settle();
    const std::string error = "VivoAdError{code=40218, msg=no fill 广告}";
    // Each failed load is reported by itself and the giving up adds one more: 3 + 1 = 4 answers,
    // all with code 2.
    EXPECT_EQ(answers.Take(),
              (std::vector<std::pair<int, std::string>>{
                  {2, error}, {2, error}, {2, error}, {2, "尝试次数过多,激励视频广告加载失败"}}));
    const std::string record = TakeRecord();
    EXPECT_NE(record.find("loadAd(AdParams(r1))\n"), std::string::npos);
    EXPECT_NE(record.find("loadAd(AdParams(r2))\n"), std::string::npos);
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n') > 0, true);
    // The game goes on: the next request starts over and plays.
    adapter->showVideo(answers.Callback());
    Settle();
    // A single success shows that the failure count was reset; otherwise this request would have
    // given up as well.
    EXPECT_EQ(answers.Take(), (std::vector<std::pair<int, std::string>>{{0, "视频观看完成,获得奖励"}}));
}

TEST_F(AdapterVivoApkTest, ShowDuringPreloadWaitsForTheNextRequest) {
    ScriptMode("later");
    engine::RoutineScheduler::Start(adapter->init());
    Release();  // init answers; then the preload is under way, unanswered
    // Four steps of 0.3 s make 1.2 s, so the half-second wait ends, sees the answer and starts the
    // preload.
    for (int i = 0; i < 4; ++i) {
        engine::FrameTime::Advance(0.3f);
        engine::RoutineScheduler::ResumeDue();
    }
    // Throws away the init and load calls, so that an empty record below means the request itself
    // called nothing.
    TakeRecord();
    adapter->showVideo(answers.Callback());
    EXPECT_EQ(TakeRecord(), "");  // stored, not played
    Release();                    // the preload is ready now
    // A finished preload must not start playing by itself, even though a request came in while it
    // was loading.
    EXPECT_EQ(TakeRecord(), "");
    adapter->showVideo(answers.Callback());
    EXPECT_EQ(TakeRecord(), "UnifiedVivoRewardVideoAd.showAd(Activity,AdParams(r1))");
    Settle();
    // Both requests report to the same list, so one entry means that only the request that played
    // was answered.
    EXPECT_EQ(answers.Take(), (std::vector<std::pair<int, std::string>>{{0, "视频观看完成,获得奖励"}}));
    engine::RoutineScheduler::Clear();
}

TEST_F(AdapterVivoApkTest, ExceptionsAndBadErrorsAnswerTwoNeverCrash) {
    TestLogCapture log;
    // The first and third load throw. The second reports an error object whose toString throws, so
    // its text can't be read.
    Script("reward.load", "throw,bad,throw");
    adapter->showVideo(answers.Callback());
    Settle();
    auto got = answers.Take();
    // Three failures and the final giving up. This has to stop the test on a mismatch, because an
    // entry is read by index below.
    ASSERT_EQ(got.size(), 4u);
    for (auto& [code, message] : got) EXPECT_EQ(code, 2);
    // With the text unreadable, the class name stands in for it.
    EXPECT_EQ(got[1].second, "VivoAdError");  // its toString threw
    EXPECT_NE(log.errors[0].find("UnifiedVivoRewardVideoAd.loadAd"), std::string::npos);
}

TEST_F(AdapterVivoApkTest, BannerInterstitialNativeAndExit) {
    using Got = std::vector<std::pair<int, std::string>>;
    const auto npos = std::string::npos;
    ScriptMode("thread");
    adapter->showBanner();
    Settle();
    std::string r = TakeRecord();
    // The parameters are built before the switch to the UI thread, and the banner is made and
    // loaded on it. The "ui" at the end of a recorded call shows which thread ran it.
    EXPECT_NE(r.find("AdParams$Builder.<init>(b1)\nAdParams$Builder.setWxAppid(传入自己的微信appid)\n"
                     "AdParams$Builder.setRefreshIntervalSeconds(30)\nAdParams$Builder.build()\n"
                     "Activity.runOnUiThread()\nUnifiedVivoBannerAd.<init>(Activity,AdParams(b1,30),ui)\n"
                     "UnifiedVivoBannerAd.loadAd(AdParams(b1,30))"),
              npos)
        << r;
    EXPECT_NE(r.find("LayoutParams[-1 -2 rules=[12]],ui)"), npos) << r;
    adapter->hideBanner();
    Settle();
    EXPECT_NE(TakeRecord().find("UnifiedVivoBannerAd.destroy(AdParams(b1,30),ui)"), npos);
    // Hidden before the UI thread got to make it: it goes as soon as it is made.
    Java::CallStatic("standin.Ui", "pause");
    // With the UI thread paused, both calls return before the banner exists, so hiding has nothing
    // to destroy yet and must be remembered.
    adapter->showBanner();
    adapter->hideBanner();
    Java::CallStatic("standin.Ui", "resume");
    Settle();
    r = TakeRecord();
    const size_t loaded = r.find("UnifiedVivoBannerAd.loadAd(AdParams(b1,30))");
    ASSERT_NE(loaded, npos) << r;
    // Searching from the load onwards proves the order: the banner is made, loaded and only then
    // destroyed.
    EXPECT_NE(r.find("UnifiedVivoBannerAd.destroy(AdParams(b1,30),ui)", loaded), npos) << r;
    EXPECT_EQ(r.find("Activity.addContentView"), npos) << "a hidden banner is never shown: " << r;

    adapter->showInterstitialAd(answers.Callback());
    Settle();
    EXPECT_EQ(answers.Take(), (Got{{0, "插屏广告关闭"}}));
    EXPECT_NE(TakeRecord().find("UnifiedVivoInterstitialAd.showVideoAd(Activity)"), npos);
    Script("interstitial.load", "fail");
    adapter->showInterstitialAd(answers.Callback());
    Settle();
    // One answer for one failed load: unlike the rewarded video, an interstitial isn't tried
    // again.
    EXPECT_EQ(answers.Take(), (Got{{2, "VivoAdError{code=40218, msg=no fill 广告}"}}));

    adapter->showCustomAd({}, {}, answers.Callback());
    Settle();
    r = TakeRecord();
    EXPECT_NE(r.find("UnifiedVivoNativeExpressAd.loadAd(AdParams(c1))"), npos) << r;
    EXPECT_NE(r.find("LayoutParams[-1 -2 rules=[14, 15]],ui)"), npos) << r;
    // A second custom ad takes the first one's view away before it loads.
    Script("native.load", "close");
    adapter->showCustomAd({}, {}, answers.Callback());
    Settle();
    // Holds the calls of the second request alone, because the first one's were taken above.
    r = TakeRecord();
    // Its destruction is posted to the UI thread first, and runs there.
    EXPECT_EQ(r.rfind("Activity.runOnUiThread()\n", 0), 0u) << r;
    EXPECT_NE(r.find("AdParams$Builder.<init>(c2)"), npos) << r;
    EXPECT_NE(r.find("VivoNativeExpressView.destroy(NativeView#"), npos) << r;
    // Views may be touched only on the UI thread, so no call in this record may carry the other
    // mark.
    EXPECT_EQ(r.find(",not-ui)"), npos) << r;
    // The first ad was never closed and therefore never answered; the one entry belongs to the
    // second.
    EXPECT_EQ(answers.Take(), (Got{{0, "原生广告关闭"}}));

    Script("exit", "confirm");
    adapter->exitGame();
    Settle();
    // The activity is finished only after the player confirms. With "cancel" the SDK's question is
    // the whole record.
    EXPECT_EQ(TakeRecord(), "VivoUnionSDK.exit(Activity)\nActivity.finish()");
    Script("exit", "cancel");
    adapter->exitGame();
    Settle();
    EXPECT_EQ(TakeRecord(), "VivoUnionSDK.exit(Activity)");
}

TEST_F(AdapterVivoApkTest, PrivacyPageAndLateCallbacks) {
    BuildSettings::SetPublisherHost("https://pub.example");
    EXPECT_EQ(adapter->getPrivacyUrl(), "https://pub.example/api/vivo_yszc.html?projectId=42%20x");
    // The host is a process-wide setting, so it is put back at once for the tests that follow.
    BuildSettings::Restore();
    // A close that arrives after the adapter is gone runs nothing.
    ScriptMode("later");
    adapter->showVideo(answers.Callback());
    Release();  // ready; the video plays, its events wait
    // Destroyed between the start of the video and its events, which Settle then lets through. The
    // empty list shows that none of them reached the callback.
    adapter.reset();
    Settle();
    EXPECT_TRUE(answers.Take().empty());
}

}  // namespace
