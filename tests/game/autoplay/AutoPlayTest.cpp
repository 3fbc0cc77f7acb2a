// The bot plays world 1 from a fresh start through the screen's taps alone, at the largest step the game
// takes, and reaches world 2 in time, with its balance report; a screen with nothing to tap is reported as
// a stuck game, and so is a world that stops moving while the bot still taps. With videos it takes the timed
// boosts on offer and sits out the stand-in video.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ads/ADRewardMgr.h"
#include "ads/layer/SimulatedVideo.h"
#include "app/GameOptions.h"
#include "app/autoplay/AutoPlayReport.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/FrameTime.h"
#include "engine/json/Json.h"
#include "engine/scene/Scene.h"
#include "framework/refdata/EnumNames.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "windows/AdsWindow.h"
#include "windows/RevealWindow.h"

namespace {
constexpr float kStep = 1.0f / 15.0f;
// Game seconds world 1 may take the bot at most, ads off (about 40 minutes at this step and at 1/60 s).
constexpr double kWorldOneBound = 90 * 60;
// Game seconds until the timed offers have shown: the tutorial, then their minute of waiting.
constexpr double kOffersBound = 6 * 60;
constexpr const char* kTimedBoosts[] = {"Manager", "ExtraWorker", "Resources", "FlyBag"};

int Count(const std::map<std::string, int>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

int TimedTaken(const AutoPlayer& bot) {
    int n = 0;
    for (const char* type : kTimedBoosts) n += Count(bot.boosts(), type) > 0;
    return n;
}
}  // namespace

TEST(AutoPlay, PlaysWorldOneFromAFreshStartToTheNextWorld) {
    TestGame game(1'800'000'000.0, kStep);
    const std::string reportFile = game.dataDir() + "/report.json";
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "off", "--log-level", "info", "--report", reportFile}));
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

    // The report was written when world 1 ended, before the run does.
    std::ifstream in(reportFile);
    ASSERT_TRUE(in) << "no report after world 1";
    std::stringstream text;
    text << in.rdbuf();
    engine::Json report;
    std::string error;
    ASSERT_TRUE(engine::ParseJson(text.str(), report, error)) << error;
    ASSERT_TRUE(report["worlds"].is_array() && !report["worlds"].empty());
    const engine::Json& w = report["worlds"][0];
    for (const char* field :
         {"world", "map", "seconds", "idle_seconds", "longest_idle_seconds", "queue_occupancy", "workers",
          "materials", "build_order", "taps", "orders", "boosts", "videos_watched"})
        EXPECT_TRUE(w.contains(field)) << field;
    // Without videos the bot takes nothing: no boost of any kind.
    EXPECT_EQ(w.value("videos_watched", -1), 0);
    for (const auto& [type, n] : w["boosts"].items()) EXPECT_EQ(n.get<int>(), 0) << type;
    EXPECT_EQ(w["boosts"].size(), 7u);
    EXPECT_EQ(w.value("world", 0), 1);
    EXPECT_TRUE(w.value("complete", false));
    const double seconds = w.value("seconds", 0.0);
    EXPECT_NEAR(seconds, bot->worldSeconds()[0], 1.0);
    EXPECT_GE(w.value("idle_seconds", -1.0), 0.0);
    EXPECT_LE(w.value("idle_seconds", 0.0), seconds);
    // The bot's own figures run on into world 2 a little.
    EXPECT_GT(w.value("longest_idle_seconds", 0.0), 0.0);
    EXPECT_LE(w.value("longest_idle_seconds", 0.0), bot->longestIdleSeconds() + 0.01);  // rounded to 0.01 s
    EXPECT_GT(w.value("orders", 0), 20);
    EXPECT_LE(w.value("orders", 0), bot->orders());
    for (const char* queue : {"parts", "facilities"}) {
        const double full = w["queue_occupancy"][queue].value("full_share", -1.0);
        EXPECT_TRUE(full >= 0 && full <= 1) << queue;
        EXPECT_LE(full, w["queue_occupancy"][queue].value("mean_fill", -1.0) + 1e-9) << queue;
    }
    ASSERT_FALSE(w["workers"].empty());
    for (const auto& k : w["workers"]) {
        const double busy = k.value("busy_share", -1.0);
        EXPECT_TRUE(busy >= 0 && busy <= 1) << k.dump();
    }
    EXPECT_GT(w["workers"][0].value("busy_share", 0.0), 0.3) << "the first worker carries most of the world";

    // Every part of world 1 in the order it was completed, each once, its road in order; the facilities too.
    std::set<std::string> parts;
    double lastDone = 0;
    int facilities = 0;
    for (const auto& b : w["build_order"]) {
        const double done = b.value("done", -1.0);
        EXPECT_GE(done, lastDone) << b.dump();
        lastDone = done;
        EXPECT_LE(b.value("ordered", 1e9), b.value("started", -1.0)) << b.dump();
        EXPECT_LE(b.value("started", 1e9), b.value("materials_in", -1.0)) << b.dump();
        EXPECT_LE(b.value("materials_in", 1e9), done) << b.dump();
        if (b.value("kind", "") == "part") {
            EXPECT_TRUE(parts.insert(b.value("name", "")).second) << "twice: " << b.dump();
        } else {
            ++facilities;
        }
    }
    EXPECT_EQ(parts.size(), 42u) << "world 1 has 42 parts";
    EXPECT_GE(facilities, 7) << "every facility of world 1 is built once";
    // Pacing: the player is called back to the lists at even gaps, neither every few seconds nor after
    // minutes. Each gap lies between two visits, so none is shorter than a visit's span.
    const engine::Json& gaps = w["tap_gaps"];
    ASSERT_TRUE(gaps["seconds"].is_array());
    EXPECT_EQ(gaps["seconds"].size() + 1, static_cast<size_t>(gaps.value("visits", 0)));
    EXPECT_GE(gaps.value("visits", 0), 30);
    double sum = 0;
    for (const auto& g : gaps["seconds"]) {
        EXPECT_GE(g.get<double>(), AutoPlayReport::kSameVisit - 0.05);
        sum += g.get<double>();
    }
    EXPECT_LE(sum, seconds);
    EXPECT_GE(gaps.value("median_seconds", 0.0), 50.0) << gaps.dump();
    EXPECT_LE(gaps.value("under_20s_share", 1.0), 0.1) << gaps.dump();
    EXPECT_GE(seconds, 30 * 60.0);
    EXPECT_LE(seconds, 45 * 60.0);
    ASSERT_TRUE(w["materials"].contains("Alloy"));
    for (const auto& [m, e] : w["materials"].items())
        EXPECT_GE(e.value("produced", -1), e.value("consumed", 0) - e.value("stock_start", 0)) << m;
}

TEST(AutoPlay, TheReportFlagWantsAutoplayAndAFileItCanWrite) {
    const std::string tmp = ::testing::TempDir();
    const std::vector<std::vector<std::string>> bad{
        {"--report", "r.json"},                               // without the bot
        {"--autoplay", "--report"},                           // no file
        {"--autoplay", "--report", ""},                       //
        {"--autoplay", "--report", tmp},                      // a folder
        {"--autoplay", "--report", tmp + "/no/such/r.json"},  // no such folder
    };
    for (const auto& args : bad) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(ParseGameOptions(args, o, error)) << args.back();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    GameOptions o;
    std::string error;
    EXPECT_TRUE(ParseGameOptions({"--autoplay", "--report", tmp + "/r.json"}, o, error)) << error;
    EXPECT_EQ(o.report, tmp + "/r.json");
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

TEST(AutoPlay, AWorldThatStopsMovingIsAStuckGameThoughTheBotStillTaps) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "off"}));
    ASSERT_TRUE(game.StepUntilReady());
    AutoPlayer* bot = AutoPlayer::Current();
    game.StepSeconds(60);
    ASSERT_GT(bot->orders(), 0) << bot->Summary();
    // Game time stands still: the lists open and close, and the queue fills, but no part ever finishes.
    engine::FrameTime::SetTimeScale(0.0f);
    game.StepSeconds(AutoPlayer::kStuckSeconds / 2);
    const int taps = bot->taps();
    game.StepSeconds(AutoPlayer::kStuckSeconds / 2 + 60);
    EXPECT_GT(bot->taps(), taps) << "the screen still takes taps";
    EXPECT_TRUE(bot->stuck()) << bot->Summary();
    EXPECT_TRUE(game.HasLog("the world made no progress and nothing was ordered"));
}

// A pop-up over the ads window (a new worker's reveal) takes the taps: the bot answers it first and then
// takes the video it came for. Answering the one below kept it tapping at a covered button for good.
TEST(AutoPlay, AWindowOpenedOverTheAdsWindowIsAnsweredFirst) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "instant"}));
    ASSERT_TRUE(game.StepUntilReady());
    AutoPlayer* bot = AutoPlayer::Current();
    int granted = 0, walked = 0;
    AdsWindow::OpenWindow(ADRewardType::CompleteBuild, [&] { ++granted; });
    RevealWindow::OpenThis([&] { ++walked; });
    for (int i = 0; i < 40 && granted == 0 && !bot->stuck(); ++i) game.StepSeconds(0.5);
    EXPECT_EQ(walked, 1) << bot->Summary();
    EXPECT_EQ(granted, 1) << bot->Summary();
    EXPECT_FALSE(bot->stuck()) << bot->Summary();
}

TEST(AutoPlay, TakesEveryTimedBoostOnOfferWithInstantVideosAndPlaysOn) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "instant", "--report", game.dataDir() + "/report.json"}));
    AutoPlayer* bot = AutoPlayer::Current();
    ASSERT_NE(bot, nullptr);
    double played = 0;
    while (TimedTaken(*bot) < 4 && !bot->stuck() && played < kOffersBound) {
        game.StepSeconds(5);
        played += 5;
    }
    ASSERT_FALSE(bot->stuck()) << bot->Summary();
    for (const char* type : kTimedBoosts)
        EXPECT_EQ(Count(bot->boosts(), type), 1) << type << ": " << bot->Summary();
    EXPECT_EQ(bot->videosWatched(), bot->boostsTaken()) << "one video per reward";
    EXPECT_EQ(bot->videosWaitedOut(), 0) << "instant videos never cover the screen";
    // The screen's taps reached the game: the boosts run and show their clocks on the main window.
    for (ADRewardType type : {ADRewardType::Manager, ADRewardType::ExtraWorker, ADRewardType::FlyBag})
        EXPECT_EQ(ADRewardMgr::Instance().GetInfo(type)->state, ADRewardState::InUse) << EnumName(type);
    for (const char* display : {"Manager_Buff", "Worker_Buff", "Carry_Buff"}) {
        engine::GameObject* go = engine::Scene::Current().Find(
            std::string("/UIRoot/NormalPanel/Win_MainWindow/Root/ADRewardTime/") + display);
        EXPECT_TRUE(go && go->activeInHierarchy()) << display;
    }
    const engine::Json w = AutoPlayReport::Current()->ToJson()["worlds"][0];
    for (const char* type : kTimedBoosts) EXPECT_EQ(w["boosts"].value(type, -1), 1) << type;
    EXPECT_EQ(w.value("videos_watched", -1), bot->videosWatched());

    // No ads window is left in the way: the bot goes on ordering.
    const int orders = bot->orders();
    game.StepSeconds(90);
    EXPECT_FALSE(bot->stuck()) << bot->Summary();
    EXPECT_GT(bot->orders(), orders) << bot->Summary();
}

TEST(AutoPlay, SitsOutTheStandInVideoWithoutATapAndGoesOn) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "simulate"}));
    AutoPlayer* bot = AutoPlayer::Current();
    ASSERT_NE(bot, nullptr);
    double played = 0;
    while (!bot->watchingVideo() && !bot->stuck() && played < kOffersBound) {
        game.Step();
        played += kStep;
    }
    ASSERT_TRUE(bot->watchingVideo()) << bot->Summary();
    EXPECT_EQ(bot->videosWatched(), 0);
    // The bot taps nothing while the video plays: neither "Close" nor "Fail", nor what lies behind.
    const int taps = bot->taps();
    const double start = engine::FrameTime::UnscaledTime();
    while (bot->watchingVideo() && engine::FrameTime::UnscaledTime() - start < 2 * SimulatedVideo::kSeconds) {
        game.Step();
        EXPECT_EQ(bot->taps(), taps);
    }
    EXPECT_FALSE(bot->watchingVideo());
    EXPECT_NEAR(engine::FrameTime::UnscaledTime() - start, SimulatedVideo::kSeconds, 0.5);
    EXPECT_TRUE(game.HasLog("SimulatedVideo: answers 0"));
    EXPECT_FALSE(game.HasLog("SimulatedVideo: answers 1"));
    EXPECT_FALSE(game.HasLog("SimulatedVideo: answers 2"));
    game.StepSeconds(1);
    EXPECT_EQ(bot->videosWatched(), 1);
    EXPECT_EQ(bot->boostsTaken(), 1);
    EXPECT_EQ(bot->videosWaitedOut(), 1);
    const int first = bot->videosWatched();

    // The timed offers come a minute after the tutorial (which holds them): the bot takes them one video
    // after another.
    played = 0;
    while (TimedTaken(*bot) < 4 && !bot->stuck() && played < kOffersBound) {
        game.StepSeconds(1);
        played += 1;
    }
    for (const char* type : kTimedBoosts)
        EXPECT_EQ(Count(bot->boosts(), type), 1) << type << ": " << bot->Summary();
    EXPECT_GT(bot->videosWatched(), first);
    EXPECT_EQ(bot->videosWaitedOut(), bot->videosWatched()) << "every reward came after a video sat out";
}
