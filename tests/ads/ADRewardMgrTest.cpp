// The timed ad offers: their clocks, states and messages, the tutorial pause, saved boosts, and the ad
// manager's answers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ADRewardMgr.h"
#include "ads/MyAdManager.h"
#include "ads/OfferWindow.h"
#include "engine/core/WallClock.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/service/AdPlacement.h"
#include "framework/tutorial/TutorialMgr.h"
#include "support/TestProcess.h"

namespace {

// Every boost message, as "ADRewardShow Manager 1".
struct Recorder {
    // Lines stay in order of arrival, which lets tests compare the message sequence and not just
    // its content.
    std::vector<std::string> lines;
    // withFlag is false for the hide and use messages, whose second argument is then never read.
    void Add(const char* kind, const MsgArgs& a, bool withFlag) {
        std::string line = std::string(kind) + " " + EnumName(a.Enum<ADRewardType>(0));
        if (withFlag) line += a.Bool(1) ? " 1" : " 0";
        lines.push_back(line);
    }
    void OnShow(const MsgArgs& a) { Add("ADRewardShow", a, true); }
    void OnState(const MsgArgs& a) { Add("ADRewardStateChange", a, true); }
    void OnHide(const MsgArgs& a) { Add("AdRewardHide", a, false); }
    void OnUse(const MsgArgs& a) { Add("AdRewardUse", a, false); }
    void Listen() {
        Send::RegisterMsg(SendType::ADRewardShow, {this, &Recorder::OnShow});
        Send::RegisterMsg(SendType::ADRewardStateChange, {this, &Recorder::OnState});
        Send::RegisterMsg(SendType::AdRewardHide, {this, &Recorder::OnHide});
        Send::RegisterMsg(SendType::AdRewardUse, {this, &Recorder::OnUse});
    }
    // Taking also empties the record, so each check sees only the messages since the previous one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

class ADRewardMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.Listen();
        mgr().Init();
    }
    static ADRewardMgr& mgr() { return ADRewardMgr::Instance(); }
    // A first-start tutorial step runs, or none does.
    static void Tutorial(bool running) {
        TutorialMgr& t = TutorialMgr::Instance();
        if (!t.tutorialCtrl) t.Init();
        t.tutorialCtrl->SetIsEnd(!running);
    }
    static ADRewardInfo& info(ADRewardType t) { return *mgr().GetInfo(t); }
    // `seconds` of play in frames of `dt`.
    static void Run(double seconds, float dt = 0.25f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) mgr().Update(dt);
    }

    TestProcess process;
    Recorder rec;
};

using S = ADRewardState;
using T = ADRewardType;

TEST_F(ADRewardMgrTest, OnlyTheFourTimedOffersExistWithTheirClocks) {
    struct Row {
        T type;
        int32_t runtime;
    };
    // Resources has a runtime of 0, so it has no running period to count; the clock table below
    // checks that it ends on the next frame.
    for (Row r :
         {Row{T::Manager, 120}, Row{T::ExtraWorker, 120}, Row{T::Resources, 0}, Row{T::FlyBag, 120}}) {
        ADRewardInfo* i = mgr().GetInfo(r.type);
        ASSERT_NE(i, nullptr) << EnumName(r.type);
        EXPECT_EQ(i->maxRewardTime, r.runtime);
        EXPECT_EQ(i->showTime, 60.0f);
        EXPECT_EQ(i->hideTime, 300.0f);
        EXPECT_EQ(i->state, S::Ready);
    }
    for (T t : {T::CompleteBuild, T::Schedule, T::Offline})
        EXPECT_EQ(mgr().GetInfo(t), nullptr) << EnumName(t);
    // The 7 marks the existing entry: had the second call replaced it, the clock and the runtime
    // of 120 would both have changed.
    info(T::Manager).curTime = 7;
    mgr().AddTimeReward(T::Manager, 1, 1);
    EXPECT_EQ(info(T::Manager).curTime, 7.0f) << "a second AddTimeReward leaves the first entry";
    EXPECT_EQ(info(T::Manager).maxRewardTime, 120);
}

TEST_F(ADRewardMgrTest, AnOfferWaitsShowsRunsAndEndsWithItsMessagesInOrder) {
    // Only the manager moves in this test: the others are held at the start of their wait.
    auto holdOthers = [] {
        for (T t : {T::ExtraWorker, T::Resources, T::FlyBag}) info(t).curTime = 0;
    };
    // The comma puts both calls in the loop body, so the other clocks return to 0 after every
    // frame and their messages cannot mix into the record. 239 frames of 0.25 end at 59.75, and
    // the next one reaches the wait of exactly 60.
    for (int i = 0; i < 239; ++i) mgr().Update(0.25f), holdOthers();  // 59.75 s
    EXPECT_EQ(info(T::Manager).state, S::Ready);
    mgr().Update(0.25f), holdOthers();
    EXPECT_EQ(info(T::Manager).state, S::Show);
    // The clock restarts with each state, so the time shown is not added to the time waited.
    EXPECT_EQ(info(T::Manager).curTime, 0.0f);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"ADRewardShow Manager 1"}));

    info(T::Manager).Use();
    // Use withdraws the offer first, then announces the running boost, and reports the use last.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"ADRewardShow Manager 0", "ADRewardStateChange Manager 1",
                                                    "AdRewardUse Manager"}));
    // 479 frames stop at 119.75 of 120 seconds, one frame short of the end, so the next update
    // must end the boost.
    for (int i = 0; i < 479; ++i) mgr().Update(0.25f), holdOthers();  // 119.75 s
    EXPECT_EQ(info(T::Manager).state, S::InUse);
    EXPECT_NEAR(info(T::Manager).GetTimeProgress(), 119.75f / 120.0f, 1e-4);
    mgr().Update(0.25f), holdOthers();
    EXPECT_EQ(info(T::Manager).state, S::Ready);
    EXPECT_EQ(rec.Take(),
              (std::vector<std::string>{"ADRewardStateChange Manager 0", "AdRewardHide Manager"}));
}

TEST_F(ADRewardMgrTest, SituationsOfTheOfferClock) {
    // The ads window, as the offers see it.
    struct Window : IOfferWindow {
        std::optional<T> showing;
        bool IsShowing(T type) const override { return showing == type; }
    };
    auto owned = std::make_unique<Window>();
    Window* window = owned.get();
    OfferWindow::Bind(std::move(owned));
    struct Case {
        const char* what;
        T type;
        S from;
        float clock;         // curTime set before the frame
        bool tutorial;       // a tutorial step runs
        bool windowShowing;  // the ads window shows this type
        S expected;
    };
    const Case cases[] = {
        {"an offer not taken goes back to waiting", T::FlyBag, S::Show, 299.9f, false, false, S::Ready},
        {"an offer that never expires stays", T::FlyBag, S::Show, 1e6f, false, false, S::Show},
        {"an offer the ads window shows waits for it", T::Manager, S::Show, 299.9f, false, true, S::Show},
        {"the tutorial holds a wait", T::Manager, S::Ready, 59.9f, true, false, S::Ready},
        {"the tutorial holds an offer", T::Manager, S::Show, 299.9f, true, false, S::Show},
        {"the tutorial holds a boost", T::ExtraWorker, S::InUse, 119.9f, true, false, S::InUse},
        {"the resources package ends the frame after its use", T::Resources, S::InUse, 0.0f, false, false,
         S::Ready},
    };
    for (const Case& c : cases) {
        ADRewardInfo& i = info(c.type);
        i.state = c.from;
        i.curTime = c.clock;
        if (std::string(c.what) == "an offer that never expires stays") i.hideTime = 0;
        Tutorial(c.tutorial);
        window->showing = c.windowShowing ? std::optional<T>(c.type) : std::nullopt;
        mgr().Update(0.25f);
        EXPECT_EQ(i.state, c.expected) << c.what;
        if (c.tutorial) {
            EXPECT_EQ(i.curTime, c.clock) << c.what << ": the clock stands still";
        }
        i.hideTime = 300;
        i.state = S::Ready;
        i.curTime = 0;
    }
    // The window closes: the offer it kept goes on the next frame.
    ADRewardInfo& m = info(T::Manager);
    m.state = S::Show;
    m.curTime = 400;
    Tutorial(false);
    window->showing = std::nullopt;
    mgr().Update(0.01f);
    EXPECT_EQ(m.state, S::Ready);
}

TEST_F(ADRewardMgrTest, LeavingTheWorldEndsTheManagerAndWorkerButNotTheFlyBag) {
    info(T::Manager).Use();
    info(T::FlyBag).Use();
    info(T::FlyBag).curTime = 30;
    // The messages from the two uses are dropped, leaving only what Clear sends.
    rec.Take();
    mgr().Clear();
    EXPECT_EQ(info(T::Manager).state, S::Ready);
    EXPECT_EQ(info(T::FlyBag).state, S::InUse);
    EXPECT_EQ(info(T::FlyBag).curTime, 30.0f);
    const auto lines = rec.Take();
    // Exactly one hide message is required, so a repeated notice fails as well as a missing one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AdRewardHide Manager"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AdRewardHide FlyBag"), 0);
}

TEST_F(ADRewardMgrTest, ARunningBoostResumesAfterAQuitAndBadSavedClocksKeepTheBoost) {
    struct Case {
        const char* what;
        int savedMs;
        float expectedClock;
        bool logged;
    };
    const Case cases[] = {
        {"saved on quit", 45'500, 45.5f, false},
        {"negative", -5'000, 0.0f, true},
        {"far past the runtime", 2'000'000'000, 0.0f, true},
    };
    const std::string file = process.dataDir() + "/save.db";
    // The wall clock stands: these restarts come at once, with no wall time since the save to charge.
    engine::WallClock::SetSource([] { return 1'800'000'000.0; });
    // A new start: the singletons go (the store is closed and flushed with them), the file stays.
    auto restart = [&file] {
        SingletonRegistry::ResetAllForTests();
        LocalSave::Open(file);
        ADRewardMgr::Instance().Init();
    };
    LocalSave::Open(file);
    Recorder fresh;  // outlives every bus of the loop
    for (const Case& c : cases) {
        info(T::ExtraWorker).Use();
        info(T::ExtraWorker).curTime = 45.5f;
        Send::SendMsg(SendType::TrySaveData);
        if (c.savedMs != 45'500) LocalSave::SetInt("ADRewardInfo_Time_ExtraWorker", c.savedMs);
        SingletonRegistry::ResetAllForTests();
        LocalSave::Open(file);
        fresh.Take();
        fresh.Listen();
        ADRewardMgr::Instance().Init();
        ADRewardInfo& i = info(T::ExtraWorker);
        EXPECT_EQ(i.state, S::InUse) << c.what;
        EXPECT_EQ(i.curTime, c.expectedClock) << c.what;
        EXPECT_EQ(process.HasLog("ADRewardInfo_Time_ExtraWorker holds"), c.logged) << c.what;
        EXPECT_EQ(info(T::Manager).state, S::Ready) << c.what << ": only the running boost is kept";
        mgr().Update(0.25f);
        // Told on the first frame as a boost that starts, so the extra worker comes in and is hired.
        EXPECT_EQ(fresh.Take(),
                  (std::vector<std::string>{"ADRewardShow ExtraWorker 1", "ADRewardShow ExtraWorker 0",
                                            "ADRewardStateChange ExtraWorker 1", "AdRewardUse ExtraWorker"}))
            << c.what;
        mgr().Update(0.25f);
        EXPECT_TRUE(fresh.Take().empty()) << c.what << ": told once";
        process.ClearLogs();
    }
    // A boost that ended is not brought back.
    info(T::ExtraWorker).Hide();
    restart();
    EXPECT_EQ(info(T::ExtraWorker).state, S::Ready);
    LocalSave::SetInt("ADRewardInfo_State_FlyBag", 9);
    restart();
    EXPECT_EQ(info(T::FlyBag).state, S::Ready);
    EXPECT_TRUE(process.HasLog("ADRewardInfo_State_FlyBag holds 9"));
}

// A running boost's clock is saved every whole second with the moment of the save; a start charges it the
// wall time it may have run on unsaved before a kill, and no more: time away beyond that stays free.
TEST_F(ADRewardMgrTest, AResumedBoostNeverHasMoreTimeThanItHad) {
    double wall = 1'800'000'000.0;
    engine::WallClock::SetSource([&wall] { return wall; });
    const std::string file = process.dataDir() + "/save.db";
    LocalSave::Open(file);

    // Saved as it runs, not only when the game is told to save.
    info(T::FlyBag).Use();
    for (int i = 0; i < 202; ++i) {
        wall += 0.25;
        mgr().Update(0.25f);
    }
    EXPECT_EQ(LocalSave::GetInt("ADRewardInfo_Time_FlyBag", -1), 50'000);
    EXPECT_EQ(LocalSave::GetString("ADRewardInfo_SavedAt_FlyBag", ""), "1800000050000");

    struct Case {
        const char* what;
        int savedMs;
        double sinceSave;     // wall seconds from the save to the next start
        const char* savedAt;  // nullptr: as saved; "": a save from before the moment was kept
        float expectedClock;  // -1: the boost is over
        const char* log;
    };
    const Case cases[] = {
        {"back at once", 50'000, 0, nullptr, 50.0f, nullptr},
        {"killed, back a few seconds later", 50'000, 3, nullptr, 53.0f, nullptr},
        {"killed or quit, back an hour later", 50'000, 3600, nullptr, 57.0f, nullptr},
        {"killed near the end", 115'000, 3600, nullptr, -1.0f, "FlyBag ended with the last run"},
        {"the clock went back", 50'000, -3600, nullptr, 50.0f, nullptr},
        {"a save without the moment", 50'000, 3600, "", 50.0f, nullptr},
        {"a damaged moment", 50'000, 3600, "12ab", 50.0f, "ADRewardInfo_SavedAt_FlyBag holds \"12ab\""},
    };
    for (const Case& c : cases) {
        info(T::FlyBag).Use();
        info(T::FlyBag).curTime = c.savedMs / 1000.0f;
        Send::SendMsg(SendType::TrySaveData);
        if (c.savedAt) LocalSave::SetString("ADRewardInfo_SavedAt_FlyBag", c.savedAt);
        wall += c.sinceSave;
        SingletonRegistry::ResetAllForTests();
        LocalSave::Open(file);
        ADRewardMgr::Instance().Init();
        ADRewardInfo& i = info(T::FlyBag);
        if (c.expectedClock < 0) {
            EXPECT_EQ(i.state, S::Ready) << c.what;
        } else {
            EXPECT_EQ(i.state, S::InUse) << c.what;
            EXPECT_NEAR(i.curTime, c.expectedClock, 0.01) << c.what;
        }
        if (c.log) {
            EXPECT_TRUE(process.HasLog(c.log)) << c.what;
        }
        process.ClearLogs();
        i.Hide();
    }
}

// The ad placement as the ad manager sees it: every video request waits for the test's answers.
struct PendingVideos : IAdPlacement {
    std::vector<VideoResult>* pending;
    bool available = true;
    void ShowAd(const std::string&) override {}
    void ShowVideo(VideoResult result) override { pending->push_back(std::move(result)); }
    bool IsVideoAvailable() const override { return available; }
    void ShowFirstStartTip() override {}
    engine::Routine WaitAgreement() override { return {}; }
};

TEST_F(ADRewardMgrTest, AVideoRewardsTheFirstSuccessOnceWhateverCameBefore) {
    std::vector<IAdPlacement::VideoResult> pending;
    auto placement = std::make_unique<PendingVideos>();
    placement->pending = &pending;
    AdPlacement::Bind(std::move(placement));
    struct Case {
        std::vector<int> answers;
        int grants;
    };
    const Case cases[] = {
        {{0}, 1},    {{1}, 0},    {{2}, 0},    {{0, 0}, 1},
        {{0, 2}, 1}, {{1, 0}, 1}, {{2, 0}, 1}, {{2, 1, 0, 0}, 1},  // a failed load, then a real video
        {{2, 2}, 0},
    };
    for (const Case& c : cases) {
        int grants = 0;
        pending.clear();
        MyAdManager::Instance().ShowRewardAD(T::FlyBag, [&grants] { ++grants; });
        ASSERT_EQ(pending.size(), 1u);
        std::string answers;
        for (int code : c.answers) {
            pending[0](code, code ? "no" : "");
            answers += std::to_string(code) + " ";
        }
        EXPECT_EQ(grants, c.grants) << "answers " << answers;
    }
    // Two requests in a row each get their own success.
    int first = 0, second = 0;
    pending.clear();
    MyAdManager::Instance().ShowRewardAD(T::Manager, [&first] { ++first; });
    MyAdManager::Instance().ShowRewardAD(T::Manager, [&second] { ++second; });
    pending[1](0, "");
    pending[0](0, "");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ADRewardMgrTest, AnswersFromAnotherThreadGrantOnTheMainThreadOnce) {
    std::vector<IAdPlacement::VideoResult> pending;
    auto placement = std::make_unique<PendingVideos>();
    placement->pending = &pending;
    AdPlacement::Bind(std::move(placement));
    int grants = 0;
    std::thread::id grantedOn;
    MyAdManager::Instance().ShowRewardAD(T::FlyBag, [&] {
        ++grants;
        grantedOn = std::this_thread::get_id();
    });
    ASSERT_EQ(pending.size(), 1u);
    // The vendor's thread: a failed load, then the video watched, then a repeat of it.
    std::thread vendor([answer = pending[0]] {
        answer(2, "no fill");
        answer(0, "");
        answer(0, "");
    });
    vendor.join();
    EXPECT_EQ(grants, 0) << "nothing runs off the main thread";
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(grantedOn, std::this_thread::get_id());
}

TEST_F(ADRewardMgrTest, WithoutAPlacementVideosSucceedAtOnceAndWithoutVideosNothingIsOffered) {
    int grants = 0;
    for (int i = 0; i < 2; ++i) MyAdManager::Instance().ShowRewardAD(T::Manager, [&grants] { ++grants; });
    EXPECT_EQ(grants, 2);
    EXPECT_EQ(process.CountLog("The ad placement manager is not bound"), 1);

    std::vector<IAdPlacement::VideoResult> pending;
    auto placement = std::make_unique<PendingVideos>();
    placement->pending = &pending;
    placement->available = false;
    AdPlacement::Bind(std::move(placement));
    EXPECT_FALSE(MyAdManager::Instance().IsRewardADAvailable());
    Run(400);
    for (T t : {T::Manager, T::ExtraWorker, T::Resources, T::FlyBag}) EXPECT_EQ(info(t).state, S::Ready);
    EXPECT_TRUE(rec.Take().empty());
}

}  // namespace
