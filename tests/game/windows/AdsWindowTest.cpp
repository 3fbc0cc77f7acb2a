// The reward panel of the main window and the ads window inside the real game, tapped as a player would:
// an offer and its countdown, the video's answers, a boost's runtime, the build overlay's boost and the
// offline reward.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ADRewardMgr.h"
#include "ads/OfflineReward.h"
#include "ads/layer/SimulatedVideo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/service/AdPlacement.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "windows/AdsWindow.h"
#include "windows/BuildUIView.h"
#include "windows/RewardTimePanelProxy.h"

namespace {

using T = ADRewardType;
// Both prefixes end in a slash and start without one: TapUI takes them as they are, while Find
// puts the leading slash in front for the scene lookup.
constexpr const char* kPanel = "UIRoot/NormalPanel/Win_MainWindow/Root/ADRewardTime/";
constexpr const char* kAds = "UIRoot/ModalPanel/Win_AdsWindow/BG/";

class AdsWindowTest : public ::testing::Test {
protected:
    // The wiring has to be set before Boot, because it marks the tutorial as ended in the save
    // that the booted game reads. The videos are held last, once the game is up.
    void Start() {
        game.SetWiring(
            [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
        ASSERT_TRUE(game.Boot({"--lang", "en"}));
        ASSERT_TRUE(game.StepUntilReady());
        game.StepSeconds(1.0);
        HoldVideos();
    }
    // Videos answer when the test says so.
    void HoldVideos() {
        // ShowVideo only stores the callback, so a test can look at the game between the tap on
        // the button and the video's answer. The struct points at the fixture's list and owns
        // nothing itself.
        struct Placement : IAdPlacement {
            std::vector<VideoResult>* pending;
            void ShowAd(const std::string&) override {}
            void ShowVideo(VideoResult r) override { pending->push_back(std::move(r)); }
            bool IsVideoAvailable() const override { return true; }
            void ShowFirstStartTip() override {}
            engine::Routine WaitAgreement() override { return {}; }
        };
        auto placement = std::make_unique<Placement>();
        placement->pending = &pending;
        AdPlacement::Bind(std::move(placement));
    }
    // Answers the oldest video; the frame after it runs once the effect has been checked.
    void Answer(int code) {
        ASSERT_FALSE(pending.empty());
        // The callback is moved out and its slot erased before it runs. A callback that asked for
        // another video would push to this list, and a reference into the list might then no
        // longer hold. The tests use code 0 for a watched video, 1 for one closed early and 2 for
        // a failed one.
        auto r = std::move(pending.front());
        pending.erase(pending.begin());
        r(code, "");
    }
    static engine::GameObject* Find(const std::string& path) {
        return engine::Scene::Current().Find("/" + path);
    }
    // A missing object counts as not shown, and so does an active one under a hidden parent. A
    // false answer therefore does not prove that the path exists.
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // Reads the five-character form, so "04:59" gives 4 * 60 + 59 = 299. Text of another length,
    // such as the empty string TextAt returns for a missing object, gives -1 and falls outside the
    // ranges the tests expect.
    static int Seconds(const std::string& mmss) {
        return mmss.size() == 5 ? std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3)) : -1;
    }
    static ADRewardInfo& info(T t) { return *ADRewardMgr::Instance().GetInfo(t); }
    // The current world is asked on every call, since the world change in one of these tests
    // replaces curFactoryInfo.
    static FacilityStorageData* store(EnumCurrencyType m) {
        return FactoryMgr::Instance().curFactoryInfo->facilityInfo->GetStorage(m);
    }

    TestGame game;
    std::vector<IAdPlacement::VideoResult> pending;
};

// Follows one offer through its states: hidden for the first minute, then Show for up to 300
// seconds, then InUse for a boost of 120 seconds. Only answer code 0 may make the last move.
TEST_F(AdsWindowTest, AnOfferCountsDownOpensTheWindowAndOnlyAWatchedVideoStartsTheBoostOnce) {
    Start();
    const std::string carry = std::string(kPanel) + "Carry";
    EXPECT_FALSE(Shown(carry));
    game.StepSeconds(60.5);
    ASSERT_EQ(info(T::FlyBag).state, ADRewardState::Show);
    ASSERT_TRUE(Shown(carry));
    const int first = Seconds(TextAt(carry + "/Text"));
    // The offer may have been up for a moment when it is read, so a few seconds below the full 300
    // are accepted.
    EXPECT_GE(first, 295);
    EXPECT_LE(first, 300);
    game.StepSeconds(10.5);
    // The label drops fractions of a second, so 10.5 seconds can take either 10 or 11 off it;
    // hence the tolerance of one.
    EXPECT_NEAR(Seconds(TextAt(carry + "/Text")), first - 10, 1) << "the offer counts down";

    ASSERT_TRUE(game.TapUI(carry));
    game.StepSeconds(0.5);
    ASSERT_TRUE(AdsWindow::IsShowing(T::FlyBag));
    // One window serves all offers, and the reward type decides which child of BG is visible. The
    // Manager check catches a section left on beside the right one.
    EXPECT_TRUE(Shown(std::string(kAds) + "Vehicle"));
    EXPECT_FALSE(Shown(std::string(kAds) + "Manager"));
    EXPECT_TRUE(Shown(std::string(kAds) + "Top/btnClose"));

    // Closed early and failed: nothing granted, the window stays for another try, and a tip says why.
    const std::string tip = "UIRoot/TipsPanel/Win_ZoMsgTipWindow/Root/imgBG/txtTitle";
    for (auto [code, says] :
         {std::pair{1, AdsWindow::kClosedEarlyTip}, std::pair{2, AdsWindow::kFailedTip}}) {
        ASSERT_TRUE(game.TapUI(std::string(kAds) + "Vehicle/button"));
        Answer(code);
        game.Step(1);
        EXPECT_EQ(info(T::FlyBag).state, ADRewardState::Show) << code;
        EXPECT_TRUE(AdsWindow::IsShowing(T::FlyBag)) << code;
        EXPECT_TRUE(Shown(tip)) << code;
        EXPECT_EQ(TextAt(tip), says);
        game.StepSeconds(2.5);  // the tip goes by itself
    }
    // Two videos for one offer (a double tap): the first to finish grants, the second nothing.
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Vehicle/button"));
    // Called directly to make a second request while the first is still unanswered. Both reach the
    // placement, so the protection against a double grant has to sit in the handling of the
    // answer.
    AdsWindow::Instance()->OnWatchClick();
    ASSERT_EQ(pending.size(), 2u);
    Answer(0);
    game.Step(1);
    ASSERT_EQ(info(T::FlyBag).state, ADRewardState::InUse);
    game.StepSeconds(5);
    Answer(0);
    // Five seconds of the boost have passed. A second grant would have put curTime back to about
    // 0, so a value near 5 shows that the late answer changed nothing.
    EXPECT_NEAR(info(T::FlyBag).curTime, 5.0f, 0.1f) << "not restarted by the second answer";
    EXPECT_FALSE(AdsWindow::IsShowing(T::FlyBag)) << "closed on success";
    EXPECT_FALSE(Shown(carry));

    const std::string buff = std::string(kPanel) + "Carry_Buff";
    ASSERT_TRUE(Shown(buff)) << "the running boost shows its runtime";
    // The 120 seconds of the boost less the 5 already stepped leave 115, and the 116 seconds
    // stepped next run past its end.
    EXPECT_NEAR(Seconds(TextAt(buff + "/Text")), 115, 1);
    game.StepSeconds(116);
    EXPECT_FALSE(Shown(buff)) << "gone once the boost ends";
}

TEST_F(AdsWindowTest, TheResourcesPackagePaysWhenWatchedAndAnOfferShownStaysUntilTheWindowCloses) {
    Start();
    game.StepSeconds(60.5);
    ASSERT_TRUE(game.TapUI(std::string(kPanel) + "Resource Package"));
    game.StepSeconds(0.5);
    // The package is worth twice what the lift can hold, and the label named Iron shows the Alloy
    // amount. Later sums use this cap, so it is read once here.
    const int cap = store(EnumCurrencyType::Alloy)->maxNum;
    EXPECT_EQ(TextAt(std::string(kAds) + "Resource/Iron/Text"), std::to_string(2 * cap));
    // The offer runs out while the player reads it: it waits for the window.
    game.StepSeconds(300);
    ASSERT_EQ(info(T::Resources).state, ADRewardState::Show);
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Resource/button"));
    // Read after the tap, with no frame stepped before the second reading, so the lifts cannot add
    // anything in between and the sum can be exact. The payment is not cut at maxNum: two full
    // loads go on top of what is there.
    const int alloy = store(EnumCurrencyType::Alloy)->Storage();
    Answer(0);
    EXPECT_EQ(store(EnumCurrencyType::Alloy)->Storage(), alloy + 2 * cap);

    // The next offer, left to run out behind a closed window, is withdrawn.
    game.StepSeconds(61);
    ASSERT_EQ(info(T::Resources).state, ADRewardState::Show);
    ASSERT_TRUE(game.TapUI(std::string(kPanel) + "Resource Package"));
    game.StepSeconds(300);
    EXPECT_EQ(info(T::Resources).state, ADRewardState::Show);
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Top/btnClose"));
    game.StepSeconds(0.5);
    // Ready and not InUse: closing an expired offer sends it back to waiting without granting it.
    // The line before the tap checked that the offer held on while the window was still open.
    EXPECT_EQ(info(T::Resources).state, ADRewardState::Ready);
    EXPECT_FALSE(AdsWindow::IsShowing(T::Resources));
}

TEST_F(AdsWindowTest, TheOverlaysBoostCompletesTheBuildAndAQueueChangeClosesTheSlotOffer) {
    Start();
    BuildingInfo* buildings = FactoryMgr::Instance().curFactoryInfo->buildingInfo.get();
    BuildingItemData* frame = buildings->GetBuildingDataByID(1);
    ASSERT_TRUE(frame->StartBuild());
    game.Step(2);
    auto* overlay = engine::Scene::Current().FindObjectOfType<BuildUIView>();
    ASSERT_NE(overlay, nullptr);
    // The overlay passes the window a callback that completes the build. This first opening is
    // closed by hand to show that the callback belongs to the watched video and not to the
    // closing.
    overlay->OnBtnBoostClick();
    game.StepSeconds(0.5);
    ASSERT_TRUE(AdsWindow::IsShowing(T::CompleteBuild));
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Top/btnClose"));
    game.StepSeconds(0.5);
    EXPECT_NE(frame->BuildItemData->State(), BuildingState::BuildOver) << "closing runs no callback";

    overlay->OnBtnBoostClick();
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Boost/button"));
    Answer(0);
    // Checked before another frame is stepped, so the build must be completed inside the answer
    // itself and not by time passing.
    EXPECT_EQ(frame->BuildItemData->State(), BuildingState::BuildOver);
    game.Step(1);

    int slots = 0;
    AdsWindow::OpenWindow(T::Schedule, [&slots] { ++slots; });
    game.StepSeconds(0.5);
    ASSERT_TRUE(AdsWindow::IsShowing(T::Schedule));
    // The message alone has to close the window. The counter stays at 0 because this way out must
    // not run the callback that a watched video would have earned.
    Send::SendMsg(SendType::ScheduleChange);
    game.Step(1);
    EXPECT_FALSE(AdsWindow::IsShowing(T::Schedule));
    EXPECT_EQ(slots, 0);
}

TEST_F(AdsWindowTest, AVideoAnsweredAfterAWorldChangeDropsTheRequestOfTheWorldLeft) {
    Start();
    BuildingItemData* frame = FactoryMgr::Instance().curFactoryInfo->buildingInfo->GetBuildingDataByID(1);
    ASSERT_TRUE(frame->StartBuild());
    game.Step(2);
    auto* overlay = engine::Scene::Current().FindObjectOfType<BuildUIView>();
    ASSERT_NE(overlay, nullptr);
    overlay->OnBtnBoostClick();
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Boost/button"));
    ASSERT_EQ(pending.size(), 1u);
    // Kept only to compare addresses after the change. Neither this pointer nor frame may be
    // followed once the world has been left.
    FactoryInfo* first = FactoryMgr::Instance().curFactoryInfo;
    Send::SendMsg(SendType::NextWorld);
    game.Step(2);
    ASSERT_NE(FactoryMgr::Instance().curFactoryInfo, first);
    Answer(0);
    game.Step(1);
    // The log line proves that the answer arrived and was dropped on purpose; a closed window
    // alone would not tell that apart from a callback that ran.
    EXPECT_TRUE(game.HasLog("came after a world change"));
    EXPECT_FALSE(AdsWindow::IsShowing(T::CompleteBuild));
}

TEST_F(AdsWindowTest, TheOfflineWindowOffersTheRewardSingleWithoutAVideoAndDoubleWithOne) {
    Start();
    for (bool doubled : {false, true}) {
        // The game quits before the clock moves, so the 600 seconds count as time away. Each pass
        // leaves through a full quit and boot, and the videos have to be held again after each
        // boot.
        game.Quit();
        game.AdvanceClock(600);
        ASSERT_TRUE(game.Boot({"--lang", "en"}));
        ASSERT_TRUE(game.StepUntilReady());
        game.StepSeconds(1.0);
        HoldVideos();
        ASSERT_TRUE(AdsWindow::IsShowing(T::Offline)) << "opened on coming back";
        // Ten minutes on the clock, and the second the quit and the boot took.
        const std::string away = TextAt(std::string(kAds) + "Offline/Desc");
        // Only the start of the text is compared: "10:0" accepts 10:00 to 10:09, which leaves room
        // for the time the restart takes.
        EXPECT_EQ(away.rfind("You were away for 10:0", 0), 0u) << away;
        EXPECT_FALSE(Shown(std::string(kAds) + "Top/btnClose")) << "the player must choose";
        const int cap = store(EnumCurrencyType::Alloy)->maxNum;
        EXPECT_EQ(TextAt(std::string(kAds) + "Offline/Iron/Text"), std::to_string(2 * cap));
        int alloy = store(EnumCurrencyType::Alloy)->Storage();
        if (doubled) {
            ASSERT_TRUE(game.TapUI(std::string(kAds) + "Offline/button"));
            Answer(1);
            game.Step(1);
            EXPECT_TRUE(AdsWindow::IsShowing(T::Offline)) << "a closed video leaves the choice";
            ASSERT_TRUE(game.TapUI(std::string(kAds) + "Offline/button"));
            // Read again, because the frames since the first reading let the lifts add units. From
            // here to the payment no frame runs, so exactly 4 * cap, double the amount on the
            // label, can be expected.
            alloy = store(EnumCurrencyType::Alloy)->Storage();
            Answer(0);
            EXPECT_EQ(store(EnumCurrencyType::Alloy)->Storage(), alloy + 4 * cap);
        } else {
            ASSERT_TRUE(game.TapUI(std::string(kAds) + "Offline/btnCollect"));
            // The lifts may add a unit or two during the tap's frames.
            EXPECT_GE(store(EnumCurrencyType::Alloy)->Storage(), alloy + 2 * cap);
            // The upper bound of 3 * cap leaves room for the lifts but lies below the 4 * cap of
            // the doubled reward, so a wrong doubling fails here.
            EXPECT_LT(store(EnumCurrencyType::Alloy)->Storage(), alloy + 3 * cap);
        }
        game.Step(1);
        EXPECT_FALSE(AdsWindow::IsShowing(T::Offline));
        EXPECT_FALSE(OfflineReward::Instance().HasOffer());
    }
}

TEST_F(AdsWindowTest, WithTheStandInVideoAWatchedOfferStartsItsBoostWhenTheVideoEnds) {
    // This test boots by itself instead of using Start, because Start would replace the simulated
    // placement chosen on the command line with the held one.
    game.SetWiring([] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
    ASSERT_TRUE(game.Boot({"--lang", "en", "--ads", "simulate"}));
    ASSERT_TRUE(game.StepUntilReady());
    game.StepSeconds(61);
    ASSERT_TRUE(game.TapUI(std::string(kPanel) + "Manager"));
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(std::string(kAds) + "Manager/button"));
    EXPECT_NE(engine::Scene::Current().FindObjectOfType<SimulatedVideo>(), nullptr);
    EXPECT_EQ(info(T::Manager).state, ADRewardState::Show) << "not before the video ends";
    game.StepSeconds(5.5);
    EXPECT_EQ(info(T::Manager).state, ADRewardState::InUse);
    EXPECT_FALSE(AdsWindow::IsShowing(T::Manager));
    EXPECT_TRUE(Shown(std::string(kPanel) + "Manager_Buff"));
}

TEST(AdsWindowText, TimeAwayReadsLikeTheGamesTimers) {
    // Hours appear only when there are some, and the leading part has no padding: 7322 is 2 * 3600
    // + 2 * 60 + 2 and reads 2:02:02. A negative time, as from a clock set back, reads as zero.
    const std::pair<int64_t, const char*> cases[] = {{0, "0:00"},       {59, "0:59"},      {600, "10:00"},
                                                     {3600, "1:00:00"}, {7322, "2:02:02"}, {-5, "0:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(AdsWindow::AwayClock(seconds), text) << seconds;
}

TEST(RewardTimePanelText, TimeLeftReadsMinutesAndSeconds) {
    struct Case {
        float left;
        const char* text;
    };
    // The fraction is dropped, not rounded: 299.6 becomes 299, which is 04:59. Minutes are padded
    // to two digits here, unlike in the time away, and Seconds in the fixture relies on that
    // width.
    for (Case c : {Case{299.6f, "04:59"}, Case{125.0f, "02:05"}, Case{0.4f, "00:00"}, Case{-3.0f, "00:00"}})
        EXPECT_EQ(RewardTimePanelProxy::FormatTime(c.left), c.text) << c.left;
}

}  // namespace
