/*
 * Checks a state that lasts a given time, measured by the global frame clock, and then declares
 * that it may be left. Each frame is played by advancing the clock and then updating the machine;
 * the state adds the frame's length to its time and compares that with a duration it asks for on
 * entry. Because the clock is shared by the whole process, the fixture resets it around each test.
 */
#include "framework/states/TimeState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/fsm/StateMachine.h"

namespace {

using engine::FrameTime;

enum class S : int32_t { Wait, Next, Work, Exit, Loop, Done };
enum class T : int32_t { Go };
using Machine = engine::fsm::StateMachine<S, S, T>;
using Inner = engine::fsm::StateMachine<S, S, T>;
using Timed = Tallow::TimeState<S, T>;
using Package = Tallow::PackageState<S, T>;

// Sums of it are exact too, which lets the tests demand exact frame counts, such as 2.5 / 0.25 =
// 10, without rounding shifting the end by a frame.
constexpr float kDt = 0.25f;  // exact in binary, below the frame clock's clamp

class TimeStateTest : public ::testing::Test {
protected:
    void SetUp() override { FrameTime::Reset(); }
    void TearDown() override { FrameTime::Reset(); }

    // Wait (timed) -> Next, unconditional; returns the timed state.
    Timed* Build(std::function<float()> duration) {
        Timed* t = m.AddState(S::Wait, std::make_unique<Timed>(std::move(duration)));
        m.AddState(S::Next);
        m.AddTransition(S::Wait, S::Next);
        // Stays shut until a test sets back, so by default the machine rests in Next once Wait is
        // over.
        m.AddTransition(S::Next, S::Wait, [&] { return back; });
        m.Init();
        return t;
    }
    // Frames until the machine leaves Wait (capped).
    int FramesInWait() {
        // The count includes the frame on which Wait is left. The cap turns a state that never
        // ends into a failed check instead of a hanging test.
        int frames = 0;
        while (m.ActiveStateId() == S::Wait && frames < 100) {
            FrameTime::Advance(kDt);
            m.OnLogic();
            ++frames;
        }
        return frames;
    }
    Machine m;
    bool back = false;
};

TEST_F(TimeStateTest, LastsItsDurationAndReportsFullProgressOnTheUpdateItEnds) {
    // Stays at -1 if the exit callback never runs, which the final check would catch.
    float progressAtExit = -1.0f;
    Timed* t = m.AddState(S::Wait,
                          std::make_unique<Timed>(
                              [] { return 2.5f; }, Timed::Action{}, Timed::Action{},
                              [&](auto& self) { progressAtExit = static_cast<Timed&>(self).GetProgress(); }));
    m.AddState(S::Next);
    m.AddTransition(S::Wait, S::Next);
    m.Init();
    EXPECT_FLOAT_EQ(t->maxTime, 2.5f);
    // Nine frames make 2.25 s, still short of 2.5, and progress grows by 0.1 each time. The tenth
    // frame reaches the duration, and the exit callback must see progress 1 before the time is set
    // back to zero.
    for (int i = 1; i < 10; ++i) {
        FrameTime::Advance(kDt);
        m.OnLogic();
        ASSERT_EQ(m.ActiveStateId(), S::Wait) << i;
        EXPECT_FLOAT_EQ(t->GetProgress(), i * kDt / 2.5f);
    }
    FrameTime::Advance(kDt);
    m.OnLogic();
    EXPECT_EQ(m.ActiveStateId(), S::Next);
    EXPECT_FLOAT_EQ(progressAtExit, 1.0f);
}

TEST_F(TimeStateTest, KeepsDeclaringAndReportsFullProgressWhileNothingLetsItGo) {
    Timed* t = m.AddState(S::Wait, std::make_unique<Timed>([] { return 0.5f; }));
    m.AddState(S::Next);
    bool go = false;
    m.AddTransition(S::Wait, S::Next, [&] { return go; });
    m.Init();
    // Four frames make 1 s, twice the duration. The time keeps counting to 1.0 while progress
    // stops at 1 instead of reaching 2.
    for (int i = 0; i < 4; ++i) {
        FrameTime::Advance(kDt);
        m.OnLogic();
    }
    EXPECT_FLOAT_EQ(t->GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(t->GetTime(), 1.0f);
    go = true;
    // One update is enough although the time ran out long before: the refused attempts have not
    // used up the permission to leave.
    m.OnLogic();
    EXPECT_EQ(m.ActiveStateId(), S::Next);
}

TEST_F(TimeStateTest, WithoutDurationLastsOneSecond) {
    Timed* t = Build({});
    EXPECT_FLOAT_EQ(t->maxTime, 1.0f);
    EXPECT_EQ(FramesInWait(), 4);
}

TEST_F(TimeStateTest, EveryStayIsMeasuredFromZero) {
    float length = 0.5f;
    Timed* t = Build([&] { return length; });
    EXPECT_EQ(FramesInWait(), 2);
    // Read while Next is active, so the time has already been cleared on leaving Wait.
    EXPECT_FLOAT_EQ(t->GetTime(), 0.0f);
    length = 1.0f;  // asked again on entry
    back = true;
    // The clock is not advanced here, so the frame length is still 0.25 from the last frame. The
    // same update enters Wait and runs its logic, which leaves 0.75 s of the new 1 s, or three
    // more frames.
    m.OnLogic();  // re-entered, and its first update counts one frame
    back = false;
    ASSERT_EQ(m.ActiveStateId(), S::Wait);
    EXPECT_FLOAT_EQ(t->maxTime, 1.0f);
    EXPECT_EQ(FramesInWait(), 3);

    back = true;  // cut short by a forced change: the next stay still starts at 0
    m.OnLogic();
    FrameTime::Advance(kDt);
    m.OnLogic();
    // Wait is at 0.5 of 1 s by now. Forcing takes the machine out without waiting for the state to
    // finish, and no update follows the second change, so any time carried over would show as
    // progress.
    m.RequestStateChange(S::Next, true);
    m.RequestStateChange(S::Wait, true);
    EXPECT_FLOAT_EQ(t->GetProgress(), 0.0f);
}

TEST_F(TimeStateTest, BadDurationEndsAtTheFirstUpdateInsteadOfNever) {
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error) errors.emplace_back(msg);
    });
    // Elapsed time never compares as having reached NaN or infinity, so taken as they are these
    // two would hold the machine for good. Each of the three values is expected to log one error.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), -3.0f, std::numeric_limits<float>::infinity()}) {
        Machine fresh;
        fresh.AddState(S::Wait, std::make_unique<Timed>([bad] { return bad; }));
        fresh.AddState(S::Next);
        fresh.AddTransition(S::Wait, S::Next);
        fresh.Init();
        FrameTime::Advance(kDt);
        fresh.OnLogic();
        EXPECT_EQ(fresh.ActiveStateId(), S::Next) << bad;
    }
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(TimeStateTest, PackagesRunAfterTheTimeStatesOwnCallbacks) {
    std::vector<std::string> trace;
    // The returned callback outlives the call to rec, so it copies the text, but it refers to the
    // trace, which lives as long as the test.
    auto rec = [&](std::string what) { return [&trace, what](auto&) { trace.push_back(what); }; };
    auto timed = std::make_unique<Timed>(std::function<float()>{}, rec("own.enter"), rec("own.logic"),
                                         rec("own.exit"));
    timed->AddPackageState(std::make_unique<Package>(rec("pkg.enter"), rec("pkg.logic"), rec("pkg.exit")));
    m.AddState(S::Wait, std::move(timed));
    m.AddState(S::Next);
    m.AddTransition(S::Wait, S::Next);
    m.Init();
    // With no duration given the stay is 1 s, hence four rounds of logic below. On the last one
    // the package still gets its logic before either exit runs.
    FramesInWait();
    std::string joined;
    for (const auto& e : trace) joined += (joined.empty() ? "" : " ") + e;
    EXPECT_EQ(joined,
              "own.enter pkg.enter own.logic pkg.logic own.logic pkg.logic own.logic pkg.logic own.logic "
              "pkg.logic own.exit pkg.exit");
}

// The unit loop the agents use: wait 0.1 s, move one unit (one tick), until none is left; the machine
// around it waits for the loop to finish.
TEST_F(TimeStateTest, UnitLoopMovesEveryUnitThenLetsItsParentGoOn) {
    int putCount = 0, moved = 0;
    Machine top;
    // The true makes the inner machine need permission to be left, so the unconditional step from
    // Loop to Done waits until the inner Exit state is reached.
    Inner* loop = top.AddState(S::Loop, std::make_unique<Inner>(true));
    top.AddState(S::Done);
    top.AddTransition(S::Loop, S::Done);
    // Runs ahead of the first inner state, so the count is already 3 when the conditions on
    // leaving Wait are checked.
    loop->SetBeforeEnter([&](Inner&) { putCount = 3; });
    loop->AddState(S::Wait, std::make_unique<Timed>([] { return 0.1f; }));
    // The first callback is the one for entering, so each visit to Work moves exactly one unit,
    // and the unconditional transition then leads back to Wait.
    loop->AddState(S::Work, std::make_unique<Package>([&](auto&) {
                       ++moved;
                       --putCount;
                   }));
    loop->AddState(S::Exit);
    loop->AddExitTransition(S::Exit);
    loop->AddTransition(S::Wait, S::Exit, [&] { return putCount == 0; });
    loop->AddTransition(S::Work, S::Wait);
    loop->AddTransition(S::Wait, S::Work, [&] { return putCount > 0; });
    top.Init();
    int frames = 0;
    // Wait is visited four times: three visits lead to Work, and the fourth finds the count at 0
    // and goes to Exit. At 0.05 s a frame each takes two updates, eight in all, well below the
    // bound of 20.
    while (top.ActiveStateId() == S::Loop && frames < 100) {
        FrameTime::Advance(0.05f);
        top.OnLogic();
        ++frames;
    }
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(top.ActiveStateId(), S::Done);
    EXPECT_LT(frames, 20);
}

}  // namespace
