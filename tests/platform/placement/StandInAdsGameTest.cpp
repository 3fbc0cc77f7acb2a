#include <gtest/gtest.h>

#include <cstdio>

#include "app/autoplay/AutoPlayer.h"
#include "engine/json/Json.h"
#include "model/factory/FactoryMgr.h"
#include "platform/PlatformManager.h"
#include "platform/config/RemoteConfig.h"
#include "support/TestGame.h"

namespace {
constexpr float kStep = 1.0f / 15.0f;
// World 1 takes the bot about 40 minutes without ads; here every window opening costs two stand-in videos
// (the box's and the strategy's) and the cards the bot looks at before it closes them.
constexpr double kWorldOneBound = 3 * 3600;
}  // namespace

TEST(StandInAdsGame, TheBotPlaysWorldOneThroughEveryKindOfStandInAdAtEachWindowOpening) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "simulate", "--log-level", "info"}));
    ASSERT_TRUE(game.StepUntilReady());
    RemoteConfig::Instance().adConf =
        engine::Json::parse(R"({"func_open": "customAd,interstitialAd,box,rewardedAd"})");
    AutoPlayer* bot = AutoPlayer::Current();
    ASSERT_NE(bot, nullptr);
    double played = 0;
    while (FactoryMgr::Instance().CurWorldID() < 2 && !bot->stuck() && played < kWorldOneBound) {
        game.StepSeconds(10);
        played += 10;
    }
    std::printf("%s; %.0f s played\n", bot->Summary().c_str(), played);
    ASSERT_FALSE(bot->stuck()) << bot->Summary();
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 2) << bot->Summary();
    EXPECT_GT(game.CountLog("StandInAd: showing StandInCustomAd"), 5);
    EXPECT_GT(game.CountLog("StandInAd: showing StandInInterstitial"), 5);
    EXPECT_GT(game.CountLog("宝箱结束"), 5);
    EXPECT_GT(bot->videosWaitedOut(), 5);
}
