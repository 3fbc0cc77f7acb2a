// The bot plays world 1 from a fresh start through the screen's taps alone, at the largest step the game
// takes, and reaches world 2 in time; a screen with nothing to tap is reported as a stuck game.

#include <gtest/gtest.h>

#include "app/autoplay/AutoPlayer.h"
#include "engine/scene/Scene.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"

namespace {
constexpr float kStep = 1.0f / 15.0f;
// Game seconds world 1 may take the bot at most, ads off (about 49 minutes at this step, 47 at 1/60 s).
constexpr double kWorldOneBound = 90 * 60;
}  // namespace

TEST(AutoPlay, PlaysWorldOneFromAFreshStartToTheNextWorld) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "off", "--log-level", "info"}));
    AutoPlayer* bot = AutoPlayer::Current();
    ASSERT_NE(bot, nullptr);
    double played = 0;
    while (FactoryMgr::Instance().CurWorldID() < 2 && !bot->stuck() && played < kWorldOneBound) {
        game.StepSeconds(10);
        played += 10;
    }
    ASSERT_FALSE(bot->stuck()) << bot->Summary();
    ASSERT_EQ(FactoryMgr::Instance().CurWorldID(), 2) << bot->Summary();
    EXPECT_EQ(bot->worldsDone(), 1) << bot->Summary();
    EXPECT_GT(bot->orders(), 20) << "the parts and facilities of world 1 were ordered by taps";
    EXPECT_LT(bot->longestIdleSeconds(), 300.0) << bot->Summary();
    std::printf("%s\n", bot->Summary().c_str());
}

TEST(AutoPlay, ANothingToTapScreenIsAStuckGame) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "off"}));
    ASSERT_TRUE(game.StepUntilReady());
    // Nothing on screen takes a tap any more.
    engine::GameObject* ui = engine::Scene::Current().Find("/UIRoot");
    ASSERT_NE(ui, nullptr);
    ui->SetActive(false);
    game.StepSeconds(AutoPlayer::kStuckSeconds - 30);
    EXPECT_FALSE(AutoPlayer::Current()->stuck());
    game.StepSeconds(60);
    EXPECT_TRUE(AutoPlayer::Current()->stuck());
    EXPECT_TRUE(game.HasLog("the game is stuck"));
}
