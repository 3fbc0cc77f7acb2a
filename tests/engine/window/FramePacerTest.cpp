// The frame schedule of the windowed loop, on a clock the test moves by hand.

#include <gtest/gtest.h>

#include <limits>

#include "engine/window/FramePacer.h"

using namespace engine;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

namespace {
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

TEST(FramePacerTest, FastFramesWaitForTheirSlotAndLateOnesDoNotBurst) {
    FramePacer pacer(50);  // 20 ms a frame
    Clock::time_point t{};
    // The first frame sets the schedule; then each frame of 5 ms waits out the rest of its 20.
    EXPECT_EQ(Ms(pacer.Next(t += 5ms)), 0.0);
    for (int i = 0; i < 3; ++i) {
        t += 5ms;
        Clock::duration wait = pacer.Next(t);
        EXPECT_NEAR(Ms(wait), 15.0, 1e-3) << "frame " << i;
        t += wait;
    }
    // Oversleeping a little is taken out of the next wait, so the rate holds.
    t += 1ms;
    EXPECT_NEAR(Ms(pacer.Next(t += 5ms)), 14.0, 1e-3);
    t += 14ms;
    // A frame a little late starts the next at once and keeps the schedule...
    EXPECT_EQ(Ms(pacer.Next(t += 30ms)), 0.0);
    EXPECT_NEAR(Ms(pacer.Next(t += 5ms)), 5.0, 1e-3);
    t += 5ms;
    // ...one far behind starts a new schedule rather than rushing through the frames it missed.
    EXPECT_EQ(Ms(pacer.Next(t += 500ms)), 0.0);
    EXPECT_NEAR(Ms(pacer.Next(t += 5ms)), 15.0, 1e-3);
}

TEST(FramePacerTest, RateIsKeptWithinItsBounds) {
    struct Case {
        double asked, kept;
    } cases[] = {{60, 60}, {144, 144},   {0, 1},
                 {-5, 1},  {5000, 1000}, {std::numeric_limits<double>::infinity(), 60}};
    for (const Case& c : cases) {
        FramePacer pacer(c.asked);
        EXPECT_EQ(pacer.rate(), c.kept) << c.asked;
    }
    FramePacer pacer(1000);
    Clock::time_point t{};
    pacer.Next(t);
    EXPECT_NEAR(Ms(pacer.Next(t)), 1.0, 1e-3);
}
