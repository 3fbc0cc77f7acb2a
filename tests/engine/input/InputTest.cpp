/*
 * Feeds mouse, touch, wheel and key events into the static Input class and checks what a game
 * would read in each frame. BeginFrame opens a frame: it moves touch phases on, removes finished
 * touches and delivers what was held back from the frame before. Events come after it, and the
 * queries then show the state for that frame. Mouse presses and wheel turns appear as touches too,
 * so the same queries cover all pointer sources.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Input keeps its state for the whole process, so it is reset before and after each test to keep
// held keys and touches from leaking into the next one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(540, 960);
    }
    void TearDown() override { Input::Reset(); }
};

// Distance between the first two touches; meaningful while there are at least two of them.
float Spread() {
    Vec2 d = Input::GetTouch(0).position - Input::GetTouch(1).position;
    return glm::length(d);
}
}  // namespace

TEST_F(InputTest, MouseDrivesTouchZeroThroughItsPhases) {
    Input::BeginFrame();
    Input::MouseDown(0, {10, 20});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::MouseMove({30, 25});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the way from the press at (10, 20) to (30, 25).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 5));

    Input::BeginFrame();
    Input::MouseUp(0, {30, 25});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Moving without the button makes no touch.
    Input::MouseMove({5, 5});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));
}

TEST_F(InputTest, TapWithinOneFrameShowsBothPhases) {
    Input::BeginFrame();
    Input::TouchDown(3, {1, 1});
    // The release comes in the frame of the press. It is held back for one frame so that code
    // polling once per frame sees both Began and Ended.
    Input::TouchUp(3, {1, 1});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, APressKeepsItsPlaceForTheFrameItBeganIn) {
    // Pressed, moved and released before the frame ran: the press shows where the finger came down.
    Input::BeginFrame();
    Input::TouchDown(2, {100, 100});
    Input::TouchMove(2, {160, 100});
    Input::TouchUp(2, {300, 120});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 100));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 120));
    // The delta runs from the shown press at (100, 100) to the release at (300, 120). The move to
    // (160, 100) never appears as a position of its own.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(200, 20));

    // Pressed and moved in one frame, held: the move arrives as the next frame's.
    Input::BeginFrame();
    Input::MouseDown(0, {10, 10});
    Input::MouseMove({40, 10});
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 10));
    // The mouse position follows at once, while the touch made by the mouse keeps its place until
    // the next frame.
    EXPECT_EQ(Input::mousePosition(), Vec2(40, 10));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(40, 10));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 0));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Cancelled before its frame ended: nothing is left to arrive later.
    Input::BeginFrame();
    Input::TouchDown(4, {5, 5});
    Input::TouchMove(4, {50, 5});
    // Also ends the mouse touch still held from above. The second BeginFrame below would bring out
    // anything still queued.
    Input::ReleaseAll();
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RealMultiTouchKeepsOrderAndIds) {
    Input::BeginFrame();
    Input::TouchDown(1, {100, 100});
    Input::TouchDown(2, {200, 100});
    ASSERT_EQ(Input::touchCount(), 2);
    Input::BeginFrame();
    Input::TouchMove(2, {260, 100});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Input::TouchUp(1, {100, 100});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Touches are listed in order of arrival, so finger 2 moves from index 1 to 0 once finger 1 is
    // gone. Code that follows a finger across frames has to go by fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // Unknown fingers and out-of-range indices are harmless.
    Input::TouchMove(42, {0, 0});
    Input::TouchUp(42, {0, 0});
    // An index past the end gives a touch with fingerId 0, which is also the id of the mouse
    // touch, so touchCount has to tell whether a touch exists.
    EXPECT_EQ(Input::GetTouch(7).fingerId, 0);
}

TEST_F(InputTest, WheelPlaysAPinchThatSpreadsOrCloses) {
    for (float dir : {1.0f, -1.0f}) {
        Input::Reset();
        Input::BeginFrame();
        // One wheel step plays out over several frames: Began in this one, Moved for
        // kWheelPinchFrames frames, Ended in the next, then nothing. The sign of the step decides
        // whether the two touches part or close in.
        Input::MouseWheel(dir);
        EXPECT_EQ(Input::mouseScrollDelta(), dir);
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_TRUE(Input::GetTouch(0).synthetic);
        EXPECT_TRUE(Input::pointerTouches().empty());  // the UI never sees them
        float start = Spread();
        int moved = 0;
        for (int f = 0; f < Input::kWheelPinchFrames; ++f) {
            Input::BeginFrame();
            ASSERT_EQ(Input::touchCount(), 2);
            EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
            ++moved;
        }
        EXPECT_EQ(moved, Input::kWheelPinchFrames);
        if (dir > 0)
            EXPECT_GT(Spread(), start);
        else
            EXPECT_LT(Spread(), start);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        Input::BeginFrame();
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::wheelPinchActive());
    }
}

TEST_F(InputTest, WheelReversalRestartsThePinchAndDragBlocksIt) {
    Input::BeginFrame();
    Input::MouseWheel(1);
    Input::BeginFrame();
    // Turning back in the middle of a pinch starts a new one instead of reversing the old, so a
    // reader that measures from Began gets a new starting distance.
    Input::MouseWheel(-1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);  // fresh baseline
    Input::Reset();

    Input::BeginFrame();
    Input::MouseDown(0, {50, 50});
    // With a real press down the wheel adds no touches; otherwise the drag would turn into a
    // gesture of several fingers.
    Input::MouseWheel(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::wheelPinchActive());
}

TEST_F(InputTest, KeysAndBackKeyAndReleaseAll) {
    Input::BeginFrame();
    Input::KeyDown(Key::Escape);
    EXPECT_TRUE(Input::backPressed());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::KeyDown(Key::Escape);  // auto-repeat is not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::backPressed());
    // Escape also counts as the Back key, and it stays held although backPressed was true for the
    // first frame alone.
    EXPECT_TRUE(Input::GetKey(Key::Back));
    Input::TouchDown(1, {0, 0});
    // Unlike a release in the frame of the press, this takes effect at once: the new touch is
    // Canceled without waiting a frame, and held keys report a key-up.
    Input::ReleaseAll();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::KeyDown(Key::None);
    // A value outside the known keys is ignored on the way in and reads as not held.
    Input::KeyDown(static_cast<Key>(999));
    EXPECT_FALSE(Input::GetKey(static_cast<Key>(999)));
}
