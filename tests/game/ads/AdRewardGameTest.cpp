// The ad rewards inside the real game: boosts through the whole frame loop and across a quit, what each
// grant pays into the current world, the offline reward, and the --ads modes with the stand-in video.

#include <gtest/gtest.h>

#include <memory>

#include "ads/ADRewardMgr.h"
#include "ads/AdRewardGrant.h"
#include "ads/MyAdManager.h"
#include "ads/OfflineReward.h"
#include "ads/layer/SimulatedVideo.h"
#include "app/GameOptions.h"
#include "engine/platform/AppEvents.h"
#include "engine/scene/Scene.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"

namespace {

using S = ADRewardState;
using T = ADRewardType;

// Start boots the game and steps it until it is ready; a test then triggers grants with Watch and
// measures what they paid by taking Stock before and Gained after. Amounts are compared with
// Loads, so the tests don't depend on the store sizes in the tables.
class AdRewardGameTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& args = {}) {
        // No tutorial: its steps stop the offer clocks.
        game.SetWiring(
            [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
        ASSERT_TRUE(game.Boot(args));
        ASSERT_TRUE(game.StepUntilReady());
    }
    // Read anew at each call, because a restart or a move to the next world changes which world is
    // current.
    static FactoryInfo* world() { return FactoryMgr::Instance().curFactoryInfo; }
    static FacilityStorageData* store(EnumCurrencyType m) { return world()->facilityInfo->GetStorage(m); }
    static RewardAmounts Stock() {
        return {store(EnumCurrencyType::Alloy)->Storage(), store(EnumCurrencyType::Chip)->Storage()};
    }
    static RewardAmounts Loads(int n) {
        return {n * store(EnumCurrencyType::Alloy)->maxNum, n * store(EnumCurrencyType::Chip)->maxNum};
    }
    static RewardAmounts Gained(RewardAmounts before) {
        RewardAmounts now = Stock();
        return {now.alloy - before.alloy, now.chip - before.chip};
    }
    static ADRewardInfo& info(T t) { return *ADRewardMgr::Instance().GetInfo(t); }
    // What the ads window does: a video, then on success the grant.
    static void Watch(T type, int* grants = nullptr) {
        // With the default mode the grant has been paid when this returns; with the simulated
        // video it comes frames later. The counter behind grants must therefore live until the
        // video has been answered.
        MyAdManager::Instance().ShowRewardAD(type, [type, grants] {
            AdRewardGrant::SuccessAD(type);
            if (grants) ++*grants;
        });
    }

    TestGame game;
};

TEST_F(AdRewardGameTest, TheResourcesPackagePaysTwoStoreLoadsOnceAndTheOfferWaitsAgain) {
    Start();
    // With empty store sizes the comparison below would be 0 against 0 and pass without a payment.
    ASSERT_GT(Loads(1).alloy, 0);
    game.StepSeconds(60.5);
    ASSERT_EQ(info(T::Resources).state, S::Show) << "offered after a minute of play";
    const RewardAmounts before = Stock();
    Watch(T::Resources);
    // Two loads are twice a store's maxNum, so this also shows that the payment is not cut off at
    // that number.
    EXPECT_EQ(Gained(before), Loads(2));
    game.Step(1);
    EXPECT_EQ(info(T::Resources).state, S::Ready);
}

TEST_F(AdRewardGameTest, ABoostIsNotLostToAPauseOrAQuitMidBoost) {
    Start();
    Watch(T::FlyBag);
    ASSERT_EQ(info(T::FlyBag).state, S::InUse);
    game.StepSeconds(30);
    engine::AppEvents::RaiseFocus(false);
    game.AdvanceClock(3600);  // away an hour: the boost counts play, not the wall clock
    engine::AppEvents::RaiseFocus(true);
    game.Step(1);
    EXPECT_EQ(info(T::FlyBag).state, S::InUse);
    EXPECT_NEAR(info(T::FlyBag).curTime, 30.0f, 0.1f);

    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(info(T::FlyBag).state, S::InUse);
    EXPECT_NEAR(info(T::FlyBag).curTime, 30.0f, 0.5f) << "the clock saved on quitting";
    EXPECT_EQ(info(T::Manager).state, S::Ready);
    // 30 s before the quit and 89 s after it make 119 s, still in use; 1.5 s more make 120.5 s,
    // and the boost is over. Time lost or counted twice at the restart would shift that end.
    game.StepSeconds(89);
    EXPECT_EQ(info(T::FlyBag).state, S::InUse);
    game.StepSeconds(1.5);
    EXPECT_EQ(info(T::FlyBag).state, S::Ready);
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(info(T::FlyBag).state, S::Ready) << "an ended boost stays ended";
}

TEST_F(AdRewardGameTest, TheOfflineRewardPaysSingleOrDoubleOnceAndIsCapped) {
    struct Case {
        double away;
        bool doubled;
        int loads;  // store loads paid; 0: no offer
    };
    // Ten minutes away pay 2 loads, and two hours, twelve times as long, only 3: that is the cap.
    // 290 s is too short for an offer, and -3600 stands for a clock set back. Doubling applies
    // after the cap, so 3 becomes 6.
    const Case cases[] = {{600, false, 2}, {600, true, 4},  {7200, false, 3},
                          {7200, true, 6}, {290, false, 0}, {-3600, false, 0}};
    Start();
    for (const Case& c : cases) {
        game.Quit();
        // The clock moves while the game is not running, so the time counts as absence and not as
        // play.
        game.AdvanceClock(c.away);
        Start();
        OfflineReward& reward = OfflineReward::Instance();
        ASSERT_EQ(reward.HasOffer(), c.loads > 0) << c.away;
        const RewardAmounts before = Stock();
        EXPECT_EQ(reward.Collect(c.doubled), c.loads > 0) << c.away;
        EXPECT_EQ(Gained(before), Loads(c.loads)) << c.away << (c.doubled ? " doubled" : "");
        // Asks for the double amount whatever was chosen before, so a single payment can't be
        // topped up later either.
        EXPECT_FALSE(reward.Collect(true)) << c.away << ": paid once";
        EXPECT_EQ(Gained(before), Loads(c.loads)) << c.away;
    }
}

TEST_F(AdRewardGameTest, CompletingABuildAndOpeningASlotGoThroughTheModelOnce) {
    Start();
    BuildingItemData* frame = world()->buildingInfo->GetBuildingDataByID(1);
    ASSERT_TRUE(frame->StartBuild());
    ASSERT_EQ(world()->GetBuildData(), frame);
    EXPECT_TRUE(AdRewardGrant::CompleteBuild(frame->BuildItemData.get()));
    EXPECT_EQ(frame->BuildItemData->State(), BuildingState::BuildOver);
    EXPECT_FALSE(AdRewardGrant::CompleteBuild(frame->BuildItemData.get()))
        << "a late answer completes nothing";
    EXPECT_FALSE(AdRewardGrant::CompleteBuild(nullptr));

    EXPECT_TRUE(AdRewardGrant::AddScheduleSlot(BuildType::Building));
    EXPECT_TRUE(AdRewardGrant::AddScheduleSlot(BuildType::Facility));
    // One slot was added to each kind. Had both gone into one queue, these would read 2 and 0.
    EXPECT_EQ(world()->buildingInfo->GetQueueInfoNum(), 1);
    EXPECT_EQ(world()->facilityInfo->GetQueueInfoNum(), 1);
}

TEST_F(AdRewardGameTest, TheStandInVideoAnswersEachCodeByHandAndGrantsOnlyWhenWatched) {
    Start({"--ads", "simulate"});
    struct Case {
        const char* tap;  // nullptr: watch to the end
        int grants;
    };
    // The watched case comes last: the two before it grant nothing, so the boost found after the
    // loop can only come from it.
    for (Case c :
         {Case{"SimulatedVideo/Shade/Close", 0}, Case{"SimulatedVideo/Shade/Fail", 0}, Case{nullptr, 1}}) {
        int grants = 0;
        Watch(T::Manager, &grants);
        game.Step(2);
        // A second request while one plays fails at once; the first keeps playing.
        int other = 0;
        // The callback runs only on success, so a refused request shows as a counter that stays at
        // 0.
        Watch(T::ExtraWorker, &other);
        EXPECT_EQ(other, 0);
        if (c.tap) {
            ASSERT_TRUE(game.TapUI(c.tap));
        } else {
            // The video must still be running after about 4.5 s and be finished about one second
            // later.
            game.StepSeconds(4.5);
            EXPECT_EQ(grants, 0) << "still counting";
            engine::AppEvents::RaiseFocus(false);  // a pause meanwhile changes nothing
            engine::AppEvents::RaiseFocus(true);
            game.StepSeconds(1.0);
        }
        EXPECT_EQ(grants, c.grants) << (c.tap ? c.tap : "watched");
        game.Step(2);
        EXPECT_EQ(engine::Scene::Current().FindObjectOfType<SimulatedVideo>(), nullptr);
        EXPECT_EQ(grants, c.grants) << "answered once";
    }
    EXPECT_EQ(info(T::Manager).state, S::InUse);
}

TEST_F(AdRewardGameTest, AWorldChangeEndsTheManagerBoostKeepsTheFlyBagAndPaysIntoTheNewWorld) {
    Start();
    Watch(T::Manager);
    Watch(T::FlyBag);
    game.StepSeconds(10);
    FactoryInfo* first = world();
    const RewardAmounts offered = AdRewardGrant::ResourcesOffer(first);
    Send::SendMsg(SendType::NextWorld);
    game.Step(2);
    ASSERT_NE(world(), first);
    EXPECT_EQ(info(T::Manager).state, S::Ready);
    EXPECT_EQ(info(T::FlyBag).state, S::InUse);
    // 10 s were played before the move, so a value above 9 shows that the boost's clock ran on and
    // did not start again.
    EXPECT_GT(info(T::FlyBag).curTime, 9.0f);
    // A grant answered after the move lands in the world now played.
    const int firstAlloy = first->facilityInfo->GetStorage(EnumCurrencyType::Alloy)->Storage();
    const RewardAmounts before = Stock();
    // The amounts were worked out from the first world before the move. They are paid unchanged,
    // at factor 1.0, into the stores of the world that is current at the time of the call.
    AdRewardGrant::CollectResources(offered, 1.0f);
    EXPECT_EQ(Gained(before), offered);
    EXPECT_EQ(first->facilityInfo->GetStorage(EnumCurrencyType::Alloy)->Storage(), firstAlloy);
}

TEST_F(AdRewardGameTest, WithAdsOffNoOfferAppears) {
    Start({"--ads", "off"});
    // Twice the minute after which the resources offer appears in a normal game.
    game.StepSeconds(120);
    for (T t : {T::Manager, T::ExtraWorker, T::Resources, T::FlyBag}) EXPECT_EQ(info(t).state, S::Ready);
    int grants = 0;
    Watch(T::Manager, &grants);
    EXPECT_EQ(grants, 0);
}

TEST(AdsOptionTest, TheFlagTakesTheThreeModesAndRefusesOthers) {
    for (const char* mode : {"instant", "simulate", "off"}) {
        // Fresh options for each mode, so that a value left by the one before can't satisfy the
        // check.
        GameOptions o;
        std::string error;
        EXPECT_TRUE(ParseGameOptions({"--ads", mode}, o, error)) << mode;
        EXPECT_EQ(o.ads, mode);
    }
    GameOptions o;
    std::string error;
    EXPECT_EQ(o.ads, "instant");
    EXPECT_FALSE(ParseGameOptions({"--ads", "loud"}, o, error));
    EXPECT_EQ(error, "--ads wants instant, simulate or off, not \"loud\"");
    // The flag as the last argument has no value to take and is refused as well.
    EXPECT_FALSE(ParseGameOptions({"--ads"}, o, error));
}

}  // namespace
