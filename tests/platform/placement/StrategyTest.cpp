/*
 * Runs ad strategies through PlatformManager and checks which requests reach the recording
 * adapter, in which order, and how the strategy ends. A strategy is a comma-separated list of
 * tokens, taken from the ad settings or passed in directly. Tests step frames between answers,
 * since a strategy goes on over several frames. Interval, click, cool-down and banner rules are
 * checked through the manager's own fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "placement/PlacementFixture.h"

namespace {

// The optional text keeps "did not fail" apart from "failed with an empty message". The callbacks
// below hold a reference, so an Outcome must live until its strategy has ended.
struct Outcome {
    bool success = false;
    std::optional<std::string> fail;
};

PlatformManager::Action Succeeded(Outcome& o) {
    return [&o] { o.success = true; };
}
PlatformManager::Fail Failed(Outcome& o) {
    return [&o](const std::string& m) { o.fail = m; };
}

}  // namespace

TEST_F(PlacementTest, TwoCustomAdsThenAVideoShowTheGroupBesideTheStrategyWhichSucceedsOnTheVideo) {
    UseAdConfig(R"({"func_open": "customAd,customAd, rewardedAd"})");
    Outcome o;
    manager->showAd("func_open", Succeeded(o), Failed(o));
    game.Step(2);
    // The group shows one ad at a time; the video is asked for without waiting for it.
    EXPECT_EQ(adapter->Kinds(), (std::vector<std::string>{"custom", "video"}));
    // Request 1 is the video. Its answer alone ends the strategy, while the first custom ad is
    // still open; the second is asked for only once the first is answered.
    adapter->Answer(1, 0);
    game.Step(10);
    EXPECT_TRUE(o.success);
    EXPECT_FALSE(o.fail);
    adapter->Answer(0, 0);
    game.Step(10);
    EXPECT_EQ(adapter->Kinds(), (std::vector<std::string>{"custom", "video", "custom"}));
    adapter->Answer(2, 2);  // the group's answers do not touch the strategy's outcome
    game.Step(10);
    EXPECT_EQ(adapter->requests.size(), 3u);
}

// The codes arrive as 2, 0, 1. The largest is 2, so its message "no fill" is reported, and neither
// the later 1 nor the watched video replaces it.
TEST_F(PlacementTest, TheLargestCodeOfTheVideosIsKeptWithItsMessage) {
    Outcome o;
    manager->showAd("test", {"rewardedAd", "rewardedAd", "rewardedAd"}, Succeeded(o), Failed(o));
    const std::pair<int, const char*> answers[] = {{2, "no fill"}, {0, "watched"}, {1, "closed early"}};
    for (size_t i = 0; i < 3; ++i) {
        game.Step(10);
        ASSERT_EQ(adapter->requests.size(), i + 1) << "each video waits for the one before";
        adapter->Answer(i, answers[i].first, answers[i].second);
    }
    game.Step(10);
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.fail, "no fill");
}

// Blanks around tokens are dropped, and unknown or empty tokens are passed over. The interstitial
// is requested but never answered here, so success does not wait for it.
TEST_F(PlacementTest, UnknownTokensAndAnEmptyStrategyOnlyLogAndSucceed) {
    UseAdConfig(R"({"func_close": " nothing,,box2 , interstitialAd", "home": ""})");
    Outcome close, home;
    manager->showAd("func_close", Succeeded(close), Failed(close));
    manager->showAd("home", Succeeded(home), Failed(home));
    game.Step(3);
    EXPECT_EQ(adapter->Kinds(), std::vector<std::string>{"interstitial"});
    EXPECT_TRUE(close.success);
    EXPECT_TRUE(home.success);
    EXPECT_TRUE(game.HasLog("广告场景:home,没有配置广告策略"));
}

TEST_F(PlacementTest, AnIntervalAdvertisementFallsDueAtEveryMultipleOfItsInterval) {
    UseAdConfig(R"({"Interval": [[30, "customAd"], [45, "interstitialAd"]]})");
    manager->intervalDict.clear();
    PlatformManager::ReadPairs("Interval", manager->intervalDict);
    manager->time = 0;
    manager->running = true;
    std::vector<std::pair<int, std::string>> seen;
    // 950 steps of 0.1 seconds make 95 seconds. 30 falls due at 30, 60 and 90, and 45 at 45 and
    // 90, where both show, the smaller interval first. The time is rounded because added floats do
    // not land exactly on whole seconds.
    for (int frame = 1; frame <= 95 * 10; ++frame) {
        const size_t before = adapter->requests.size();
        manager->Step(0.1f);
        for (size_t i = before; i < adapter->requests.size(); ++i) {
            seen.emplace_back(static_cast<int>(std::lround(manager->time)), adapter->requests[i].kind);
            adapter->Answer(i, 0);
        }
    }
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<int, std::string>>{
            {30, "custom"}, {45, "interstitial"}, {60, "custom"}, {90, "custom"}, {90, "interstitial"}}));
    // Paused, the clock stands still.
    manager->pause();
    manager->Step(100);
    EXPECT_EQ(std::lround(manager->time), 95);
}

// An entry must be a pair of a whole number above 0 and a text. That rules out "60" as a text, 0,
// -5, lists of one or three items, a bare 7 and a strategy of 3. Of two entries for 30 the first
// stays.
TEST_F(PlacementTest, BadIntervalAndClickEntriesAreLoggedAndSkipped) {
    UseAdConfig(R"({"Interval": [[30, "customAd"], ["60", "box"], [30, "rewardedAd"], [0, "box"], [-5, "box"],
                                 [10], [20, "a", "b"], 7, [15, 3]],
                    "Click": "every time"})");
    std::map<int32_t, std::string> interval, click;
    PlatformManager::ReadPairs("Interval", interval);
    PlatformManager::ReadPairs("Click", click);
    EXPECT_EQ(interval, (std::map<int32_t, std::string>{{30, "customAd"}}));
    EXPECT_TRUE(click.empty());
    EXPECT_TRUE(game.HasLog("names 30 twice"));
}

TEST_F(PlacementTest, ClicksShowTheStrategyOfEveryCountTheyAreAMultipleOf) {
    manager->clickDict = {{2, "customAd"}, {3, "interstitialAd"}};
    // Clicks 2 and 4 show the custom ad, click 3 the interstitial, and click 6 both, the smaller
    // count first.
    for (int i = 0; i < 6; ++i) manager->addClickTimes();
    game.Step(2);
    EXPECT_EQ(adapter->Kinds(),
              (std::vector<std::string>{"custom", "interstitial", "custom", "custom", "interstitial"}));
}

TEST_F(PlacementTest, ACustomAdWithinItsCoolDownAnswersOneWithTheSecondsLeft) {
    manager->customAdInterval = 1;
    std::vector<std::pair<int, std::string>> answers;
    auto record = [&](int code, const std::string& m) { answers.emplace_back(code, m); };
    manager->showCustomAd({}, {}, record);
    // Half a second of the cool-down is left, and the message rounds it up to 1. The clock runs
    // from the request, as the first ad is never answered. At 1.1 seconds the third call passes,
    // so the refused call did not start the wait again.
    game.AdvanceClock(0.5);
    manager->showCustomAd({}, {}, record);
    ASSERT_EQ(adapter->requests.size(), 1u);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::pair<int, std::string>{1, "广告冷却中,剩余冷却时间:1秒"}));
    game.AdvanceClock(0.6);
    manager->showCustomAd({}, {}, record);
    EXPECT_EQ(adapter->requests.size(), 2u);
}

TEST_F(PlacementTest, TheThirdVideoOfARunStartsTheAttributionReportOnce) {
    // Calls without a callback are allowed. The fourth shows that the report is tied to the count
    // being exactly three, not to three or more.
    for (int i = 0; i < 4; ++i) manager->showVideo(nullptr);
    game.Step(5);
    EXPECT_EQ(manager->videoCount, 4);
    EXPECT_EQ(adapter->requests.size(), 4u);
    EXPECT_EQ(game.CountLog("当前用户来源不是UC"), 1) << "the report starts with the third video only";
}

TEST_F(PlacementTest, BannersShowWhenTheConfigurationOpensThemOrWhenForced) {
    struct Row {
        bool open;
        bool force;
        int shown;
    };
    for (const Row& r : {Row{false, false, 0}, Row{false, true, 1}, Row{true, false, 1}}) {
        game.ClearLogs();
        // This destroys the recording adapter, so the fixture's adapter pointer must not be used
        // from here on; the banner is counted through the log instead.
        manager->adapter = std::make_unique<AdapterBase>();
        manager->openBanner = r.open;
        manager->showBanner(r.force);
        EXPECT_EQ(game.CountLog("显示banner"), r.shown) << r.open << r.force;
    }
}
