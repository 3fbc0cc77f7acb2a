// Offline earnings, measured on the real game with the wall clock under the test's control.

#include <gtest/gtest.h>

#include "framework/save/LocalSave.h"
#include "model/ModelHooks.h"
#include "model/offline/OfflineMgr.h"
#include "support/TestGame.h"

namespace {

class OfflineMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        offers = std::make_shared<std::vector<int64_t>>();
        auto sink = offers;
        game.SetWiring([sink] {
            WireModelHooks();
            ModelHooks::Get().openOfflineWindow = [sink](int64_t s) { sink->push_back(s); };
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

    TestGame game;
    std::shared_ptr<std::vector<int64_t>> offers;
};

TEST_F(OfflineMgrTest, FirstStartOffersNothingAndStoresTheMoment) {
    EXPECT_TRUE(offers->empty());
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
        offers->clear();
        game.ClearLogs();
        const int64_t left = Stored();
        AwayByQuitting(c.away);
        const int64_t away = OfflineMgr::Instance().m_offlineDate - left;
        if (c.offer == 0) {
            EXPECT_TRUE(offers->empty()) << c.away;
        } else {
            ASSERT_EQ(offers->size(), 1u) << c.away;
            EXPECT_EQ(offers->front(), std::min<int64_t>(away, 900)) << c.away;
            EXPECT_GE(offers->front(), c.offer) << c.away;
            EXPECT_LE(offers->front(), c.offer + 1) << c.away;  // the frames of a start take a moment
        }
    }
}

TEST_F(OfflineMgrTest, FocusRoundTripWithinASecondCountsZero) {
    OfflineMgr::Instance().OnPause(true);
    game.ClearLogs();
    OfflineMgr::Instance().OnPause(false);
    EXPECT_TRUE(game.HasLog("OffTime :0"));
    EXPECT_TRUE(offers->empty());
}

TEST_F(OfflineMgrTest, FocusAwayWhilePlaying) {
    OfflineMgr::Instance().OnPause(true);
    game.AdvanceClock(600);
    OfflineMgr::Instance().OnPause(false);
    ASSERT_EQ(offers->size(), 1u);
    EXPECT_EQ(offers->front(), 600);
    OfflineMgr::Instance().OnPause(false);
    EXPECT_EQ(offers->size(), 1u) << "the same absence is never counted twice";
}

TEST_F(OfflineMgrTest, ClockSetBackIsLoggedAndOffersNothing) {
    game.ClearLogs();
    game.Quit();
    game.AdvanceClock(-3600);
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_TRUE(game.HasLog("OffTime :-3"));
    EXPECT_TRUE(offers->empty());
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
    EXPECT_TRUE(offers->empty());
    EXPECT_NEAR(static_cast<double>(Stored()), game.Clock(), 2.0);
}

}  // namespace
