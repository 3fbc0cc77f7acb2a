/*
 * Covers the tap-to-fill box at two levels. Most tests spawn one box on the manager's canvas and
 * drive it by hand with ClickBox and Step, so taps and pauses have exact lengths. The last one
 * goes through the manager's showAd and checks the order of the boxes. In both, a video request
 * lands in the fixture's adapter and stays open until the test answers it.
 */
#include <gtest/gtest.h>

#include <set>
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "placement/PlacementFixture.h"
#include "platform/ads/PlatformUi.h"
#include "platform/privacy/VideoBox.h"

namespace {

class VideoBoxTest : public PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        engine::GameObject* go = PlatformUi::Spawn("PortraitBox", manager->CanvasTransform());
        ASSERT_NE(go, nullptr);
        box = go->GetComponent<VideoBox>();
        ASSERT_NE(box, nullptr);
        box->BeginBox(1, [this] { ++done; });
        // BeginBox draws the threshold at random, so it is fixed here, after the call, to make the
        // tap counts below exact.
        box->videoTimes = 7;
    }
    // Taps `n` times with `gap` seconds between them.
    void Taps(int n, float gap) {
        for (int i = 0; i < n; ++i) {
            box->ClickBox();
            box->Step(gap);
        }
    }

    VideoBox* box = nullptr;
    int done = 0;
};

}  // namespace

TEST_F(VideoBoxTest, ShowsTheLookItIsGivenAndDrawsAThresholdOfFiveToSeven) {
    ASSERT_EQ(box->modelList.size(), 2u);
    EXPECT_FALSE(box->modelList[0].Get()->activeSelf());
    EXPECT_TRUE(box->modelList[1].Get()->activeSelf());
    ASSERT_NE(box->scrollbar.Get(), nullptr);
    EXPECT_EQ(box->scrollbar.Get()->maxValue, 10.0f);
    std::set<float> drawn;
    // If the three values are equally likely, the chance that 60 draws miss one is about 3 ×
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        box->BeginBox(0, nullptr);
        drawn.insert(box->videoTimes);
    }
    EXPECT_EQ(drawn, (std::set<float>{5, 6, 7}));
    EXPECT_TRUE(box->modelList[0].Get()->activeSelf());
}

TEST_F(VideoBoxTest, TwoTapsGiveOnePointSixAndAPauseOfAFifthOfASecondCostsOne) {
    box->ClickBox();
    box->ClickBox();
    EXPECT_FLOAT_EQ(box->value, 1.6f);
    box->Step(0.2f);
    EXPECT_FLOAT_EQ(box->value, 0.6f);
    box->Step(0.2f);
    EXPECT_FLOAT_EQ(box->value, 0.0f) << "never below empty";
}

TEST_F(VideoBoxTest, TappingEveryQuarterSecondNeverFillsTheBar) {
    // A tap on an empty bar adds 0.8, and a pause of 0.2 s already costs 1, so the bar is back at
    // zero before the next tap.
    Taps(200, 0.25f);
    EXPECT_LT(box->value, 1.0f);
    EXPECT_TRUE(adapter->requests.empty());
}

TEST_F(VideoBoxTest, QuickTapsFillItAVideoPlaysAndTheBoxGoesWhateverTheVideoSays) {
    Taps(12, 0.05f);  // 4 × 0.8, then 0.5 each: 7.2 after twelve
    EXPECT_GE(box->value, 7.0f);
    game.Step(2);
    ASSERT_EQ(adapter->Kinds(), std::vector<std::string>{"video"});
    Taps(3, 0.05f);
    game.Step(2);
    EXPECT_EQ(adapter->requests.size(), 1u) << "no second video while the first is on its way";
    // Code 1 is not a success, yet the box must still close and report done exactly once.
    adapter->Answer(0, 1, "closed early");
    game.Step(10);
    EXPECT_FALSE(box->gameObject().activeSelf());
    EXPECT_EQ(done, 1);
}

TEST_F(VideoBoxTest, TheBarNeverPassesTen) {
    box->videoTimes = 100;  // never due: only the bar is looked at
    Taps(40, 0.01f);
    EXPECT_FLOAT_EQ(box->value, 10.0f);
    for (int i = 0; i < 200; ++i) box->Step(0.01f);
    EXPECT_LE(box->scrollbar.Get()->value(), 10.0f);
}

// Uses the plain placement fixture, so the boxes on screen are those the manager makes. Rounds 0,
// 1 and 2 use slots 0, 1 and 0, while currentBox counts on to 1, 2 and 3.
TEST_F(PlacementTest, TheBoxStepsAlternateBetweenTwoBoxesAndTheStrategyWaitsForEach) {
    bool finished = false;
    manager->showAd("box", {"box", "box", "box"}, [&] { finished = true; });
    for (int round = 0; round < 3; ++round) {
        game.Step(10);
        ASSERT_EQ(manager->currentBox, round + 1);
        VideoBox* box = manager->boxList[round % 2].Get();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->gameObject().activeSelf());
        EXPECT_FALSE(finished);
        // Above any threshold the box can draw, so a single tap is enough to ask for the video.
        box->value = 20;
        box->ClickBox();
        game.Step(2);
        // Requests pile up over the rounds, so the newest one is answered.
        adapter->Answer(adapter->requests.size() - 1, 0);
        game.Step(10);
    }
    EXPECT_TRUE(finished);
    EXPECT_NE(manager->boxList[0].Get(), manager->boxList[1].Get());
}
