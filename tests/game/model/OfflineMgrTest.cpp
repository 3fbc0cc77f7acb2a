// Offline earnings, measured on the real game with the wall clock under the test's control.

#include <gtest/gtest.h>

#include "engine/platform/AppEvents.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/offline/OfflineMgr.h"
#include "support/TestGame.h"

namespace {

// Stands in for the ads window: collects every offer of the offline reward sent over the bus.
struct OfferSink {
    std::vector<int64_t> seconds;
    void OnShowOfflineReward(const MsgArgs& args) { seconds.push_back(static_cast<int64_t>(args.Float(0))); }
};

class OfflineMgrTest : public ::testing::Test {
protected:
    explicit OfflineMgrTest(float fixedDt = 1.0f / 60.0f) : game(1'800'000'000.0, fixedDt) {}
    void SetUp() override {
        offers = std::make_shared<OfferSink>();
        OfferSink* sink = offers.get();
        // The bus is reset with every quit: listen again at every boot.
        game.SetWiring([sink] {
            Send::RegisterMsg(SendType::ShowOfflineReward,
                              BroadcastCallBack(sink, &OfferSink::OnShowOfflineReward));
        });
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
    }
    // Away for `seconds`: quit, move the clock, start again.
    void AwayByQuitting(double seconds) {
        game.Quit();
        game.AdvanceClock(seconds);
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
    }
    int64_t Stored() const {
        int64_t v = -1;
        OfflineMgr::ParseOfflineDate(LocalSave::GetString(SaveKeys::OfflineMgr::OfflineDate, ""), v);
        return v;
    }
    int64_t Now() const { return static_cast<int64_t>(game.Clock() + 0.5); }

    std::vector<int64_t>* Offers() const { return &offers->seconds; }

    std::shared_ptr<OfferSink> offers;  // outlives the game, which may still send while quitting
    TestGame game;
};

TEST_F(OfflineMgrTest, FirstStartOffersNothingAndStoresTheMoment) {
    EXPECT_TRUE(Offers()->empty());
    EXPECT_TRUE(game.HasLog("OffTime :0"));
    EXPECT_TRUE(OfflineMgr::Instance().hasInit);
    EXPECT_NEAR(static_cast<double>(Stored()), game.Clock(), 2.0);
}

TEST_F(OfflineMgrTest, AbsenceIsOfferedFromFiveMinutesAndCappedAtFifteen) {
    struct Case {
        double away;
        int64_t offer;  // 0: none
    };
    // Quitting stores the moment; the next start judges it during start-up.
    for (const Case& c : std::vector<Case>{{299, 0}, {300, 300}, {7200, 900}}) {
        Offers()->clear();
        game.ClearLogs();
        const int64_t left = Stored();
        AwayByQuitting(c.away);
        const int64_t away = OfflineMgr::Instance().m_offlineDate - left;
        if (c.offer == 0) {
            EXPECT_TRUE(Offers()->empty()) << c.away;
        } else {
            ASSERT_EQ(Offers()->size(), 1u) << c.away;
            EXPECT_EQ(Offers()->front(), std::min<int64_t>(away, 900)) << c.away;
            EXPECT_GE(Offers()->front(), c.offer) << c.away;
            EXPECT_LE(Offers()->front(), c.offer + 1) << c.away;  // the frames of a start take a moment
        }
    }
}

TEST_F(OfflineMgrTest, FocusRoundTripWithinASecondCountsZero) {
    OfflineMgr::Instance().OnPause(true);
    game.ClearLogs();
    OfflineMgr::Instance().OnPause(false);
    EXPECT_TRUE(game.HasLog("OffTime :0"));
    EXPECT_TRUE(Offers()->empty());
}

TEST_F(OfflineMgrTest, FocusAwayWhilePlaying) {
    OfflineMgr::Instance().OnPause(true);
    game.AdvanceClock(600);
    OfflineMgr::Instance().OnPause(false);
    ASSERT_EQ(Offers()->size(), 1u);
    EXPECT_EQ(Offers()->front(), 600);
    OfflineMgr::Instance().OnPause(false);
    EXPECT_EQ(Offers()->size(), 1u) << "the same absence is never counted twice";
}

// On the desktop a window without focus plays on: only the time the game did not run is away time.
// Frames of 1/15 s: its cases play 47 minutes of game, and offline time is counted in whole seconds.
class OfflineMgrLongPlayTest : public OfflineMgrTest {
protected:
    OfflineMgrLongPlayTest() : OfflineMgrTest(1.0f / 15.0f) {}
};

TEST_F(OfflineMgrLongPlayTest, AFocusChangeCountsOnlyTheTimeTheGameDidNotRun) {
    struct Case {
        const char* what;
        double playedWithoutFocus;  // frames run, the wall clock moving with them
        double stoodStill;          // wall clock moving, no frames (the process suspended)
        int64_t offer;              // 0: none
    };
    const Case cases[] = {
        {"another window for ten minutes while the game plays", 600, 0, 0},
        {"played on a while, then suspended for six minutes", 120, 360, 360},
        {"suspended for four minutes", 0, 240, 0},
        {"played on twenty minutes, then suspended for five", 1200, 300, 300},
    };
    for (const Case& c : cases) {
        Offers()->clear();
        game.StepSeconds(1);
        engine::AppEvents::RaiseFocus(false);
        game.StepSeconds(c.playedWithoutFocus);
        game.AdvanceClock(c.stoodStill);
        engine::AppEvents::RaiseFocus(true);
        if (c.offer == 0) {
            EXPECT_TRUE(Offers()->empty()) << c.what << ": offered " << Offers()->front();
        } else {
            ASSERT_EQ(Offers()->size(), 1u) << c.what;
            EXPECT_NEAR(static_cast<double>(Offers()->front()), static_cast<double>(c.offer), 1.0) << c.what;
        }
    }
    // Played on for a long while without focus and then quit: the next start has nothing to offer.
    Offers()->clear();
    engine::AppEvents::RaiseFocus(false);
    game.StepSeconds(900);
    AwayByQuitting(10);
    EXPECT_TRUE(Offers()->empty()) << "offered " << Offers()->front();
}

TEST_F(OfflineMgrTest, ClockSetBackIsLoggedAndOffersNothing) {
    game.ClearLogs();
    game.Quit();
    game.AdvanceClock(-3600);
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_TRUE(game.HasLog("OffTime :-3"));
    EXPECT_TRUE(Offers()->empty());
    EXPECT_NEAR(static_cast<double>(Stored()), game.Clock(), 2.0) << "the stored moment is replaced";
}

TEST_F(OfflineMgrTest, NotificationsBeforeStartOfPlayChangeNothing) {
    game.Quit();
    OfflineMgr& mgr = OfflineMgr::Instance();
    EXPECT_FALSE(mgr.hasInit);
    mgr.OnPause(true);
    mgr.OnPause(false);
    EXPECT_EQ(LocalSave::GetString(SaveKeys::OfflineMgr::OfflineDate, "absent"), "absent");
}

TEST_F(OfflineMgrTest, UnreadableStoredMomentCountsAsNone) {
    game.Quit();
    // Write the bad value into the save file the next boot opens.
    LocalSave::Open(game.dataDir() + "/save.db");
    LocalSave::SetString(SaveKeys::OfflineMgr::OfflineDate, "yesterday");
    LocalSave::Close();
    game.AdvanceClock(5000);
    game.ClearLogs();
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_TRUE(game.HasLog("OfflineDate \"yesterday\" is not a number of seconds"));
    EXPECT_TRUE(game.HasLog("OffTime :0"));
    EXPECT_TRUE(Offers()->empty());
    EXPECT_NEAR(static_cast<double>(Stored()), game.Clock(), 2.0);
}

}  // namespace
