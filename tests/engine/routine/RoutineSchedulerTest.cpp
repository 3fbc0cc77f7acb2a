/*
 * Checks the coroutine scheduler by driving frames by hand and comparing what the routines
 * recorded. A routine runs inside Start up to its first suspension, and later steps come from the
 * two resume phases of a frame. Trace stamps events with the frame number, which shows when and in
 * what order they happened, while Alive counters show when coroutine frames are destroyed. The
 * clock and the scheduler are shared static state, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/TestLogCapture.h"
#include "engine/routine/RoutineScheduler.h"

using namespace engine;

namespace {

// Calls the phases in the frame loop's order: time, behaviours' Update, routines, end of frame.
struct FrameDriver {
    float delta = 0.1f;
    std::function<void()> update;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            FrameTime::Advance(delta);
            // Runs after the clock has moved and before the resume phases, so a routine started
            // here measures its wait from the new frame's time.
            if (update) update();
            RoutineScheduler::ResumeDue();
            RoutineScheduler::ResumeEndOfFrame();
        }
    }
};

// What routines saw: one line per event, e.g. "a@3" (routine a at frame 3).
struct Trace {
    std::vector<std::string> lines;
    void Add(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(FrameTime::FrameCount()));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameTime::Reset();
        RoutineScheduler::Clear();
    }
    void TearDown() override {
        RoutineScheduler::Clear();
        FrameTime::Reset();
    }
    FrameDriver frames;
    Trace trace;
};

// Counts live instances, to see coroutine frames destroyed.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    // Writes through the pointer when the coroutine frame is destroyed. A routine counting into a
    // test's local variable must therefore end before the test returns; the Clear in TearDown
    // comes after that local is gone.
    ~Alive() { --*count; }
};

Routine WaitSeconds(Trace* t, float seconds) {
    co_await Wait(seconds);
    t->Add("done");
}

Routine WaitRealSeconds(Trace* t, float seconds) {
    co_await WaitRealtime(seconds);
    t->Add("done");
}

// Suspends after the last tick too, so three ticks from frame 0 land in frames 0, 1 and 2, and the
// routine ends only in frame 3.
Routine Ticker(Trace* t, std::string name, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        t->Add(name);
        co_await NextFrame();
    }
}

// Never ends by itself; only a stop or a Clear destroys its frame. The ticks pointer may be null
// when a test needs only the live count.
Routine Forever(int* alive, int* ticks) {
    Alive guard(alive);
    while (true) {
        if (ticks) ++*ticks;
        co_await NextFrame();
    }
}

}  // namespace

TEST_F(RoutineTest, WaitResumesOnFirstFrameAtOrPastItsTime) {
    struct Case {
        float seconds;
        float delta;
        int64_t frame;
    };
    // Zero and negative waits still resume in frame 1, not inside Start. With 0.25 s at 0.1 s
    // steps the clock reads about 0.2 after two frames and 0.3 after three, so frame 3 is the
    // first one past the wait.
    const Case cases[] = {
        // 0.3 s at 0.1 s steps and 0.6 s at 0.2 s: the float steps sum to just below the wait.
        {0.0f, 0.1f, 1}, {-1.0f, 0.1f, 1}, {0.05f, 0.1f, 1}, {0.1f, 0.1f, 1},       {0.25f, 0.1f, 3},
        {0.3f, 0.1f, 3}, {1.0f, 0.1f, 10}, {0.6f, 0.2f, 3},  {1.0f, 1.0f / 60, 60},
    };
    for (const Case& c : cases) {
        // Puts the clock back to frame 0 for each case, since the expected frames count from
        // there. It leaves the trace alone, which is why the loop clears that itself.
        SetUp();
        frames.delta = c.delta;
        RoutineScheduler::Start(WaitSeconds(&trace, c.seconds));
        // Two frames more than needed, so that a late resume is still recorded and shows its wrong
        // frame number.
        frames.Step(static_cast<int>(c.frame) + 2);
        ASSERT_EQ(trace.lines.size(), 1u) << c.seconds;
        EXPECT_EQ(trace.lines[0], "done@" + std::to_string(c.frame)) << c.seconds << " at " << c.delta;
        trace.lines.clear();
    }
}

TEST_F(RoutineTest, WaitIsMeasuredFromTheFrameItBegan) {
    RoutineHandle h;
    frames.update = [&] {
        // Four frames have passed when the wait begins, and 0.2 s takes two more, hence frame 6.
        // Measured from time zero, the wait would already be over.
        if (FrameTime::FrameCount() == 4) h = RoutineScheduler::Start(WaitSeconds(&trace, 0.2f));
    };
    frames.Step(8);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"done@6"});
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeOnes) {
    FrameTime::SetTimeScale(0.0f);
    Trace scaled;
    RoutineScheduler::Start(WaitSeconds(&scaled, 0.2f));
    RoutineScheduler::Start(WaitRealSeconds(&trace, 0.2f));
    frames.Step(5);
    EXPECT_TRUE(scaled.lines.empty());
    EXPECT_EQ(trace.lines, std::vector<std::string>{"done@2"});
    // The five frames at scale zero counted as frames but added no scaled time, so the whole 0.2 s
    // is still to come: frames 6 and 7.
    FrameTime::SetTimeScale(1.0f);
    frames.Step(2);
    EXPECT_EQ(scaled.lines, std::vector<std::string>{"done@7"});
}

TEST_F(RoutineTest, StartRunsSynchronouslyToTheFirstSuspensionThenOncePerFrame) {
    RoutineHandle h = RoutineScheduler::Start(Ticker(&trace, "t", 3));
    EXPECT_EQ(trace.lines, std::vector<std::string>{"t@0"});
    EXPECT_TRUE(RoutineScheduler::IsRunning(h));
    frames.Step(3);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"t@0", "t@1", "t@2"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

namespace {
Routine EndOfFrameTwice(Trace* t, const bool* inEndPhase) {
    co_await EndOfFrame();
    // The flag is read at the moment of resuming, so the word records which phase the scheduler
    // was in.
    t->Add(*inEndPhase ? "end" : "due");
    co_await EndOfFrame();
    t->Add(*inEndPhase ? "end" : "due");
}
}  // namespace

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFramesEndPhaseAndThenTheNextOnes) {
    bool inEnd = false;
    frames.update = [&] {
        if (FrameTime::FrameCount() == 2) RoutineScheduler::Start(EndOfFrameTwice(&trace, &inEnd));
    };
    // Spells out the frame loop instead of using FrameDriver, because the flag has to change
    // between the two phases. The second wait begins inside the end phase of frame 2 and must not
    // be met by that same phase, hence frame 3.
    for (int i = 0; i < 4; ++i) {
        FrameTime::Advance(0.1f);
        frames.update();
        RoutineScheduler::ResumeDue();
        inEnd = true;
        RoutineScheduler::ResumeEndOfFrame();
        inEnd = false;
    }
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"end@2", "end@3"}));
}

namespace {
Routine UntilFlag(Trace* t, const bool* flag, int* checks) {
    // The capture copies the pointers, not the values, so the condition sees the test's later
    // change to the flag.
    co_await WaitUntil([=] {
        ++*checks;
        return *flag;
    });
    t->Add("go");
}
}  // namespace

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameInTheResumePhase) {
    bool flag = false;
    int checks = 0;
    RoutineScheduler::Start(UntilFlag(&trace, &flag, &checks));
    EXPECT_EQ(checks, 0);  // not on the spot
    frames.Step(3);
    EXPECT_EQ(checks, 3);
    flag = true;
    frames.Step(2);
    // The fourth check finds the flag set and the routine ends, so the fifth frame adds no check.
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"go@4"});
}

namespace {
Routine Child(Trace* t, std::string name, int frames) {
    t->Add(name + " begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    t->Add(name + " ends");
}

Routine Parent(Trace* t, int childFrames) {
    t->Add("parent begins");
    // Awaiting a routine that has not been started starts it on the spot, and the parent stays
    // suspended until it ends.
    co_await Child(t, "child", childFrames);
    t->Add("parent resumes");
    co_await NextFrame();
    t->Add("parent ends");
}
}  // namespace

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndParentResumesInTheSamePhase) {
    RoutineScheduler::Start(Parent(&trace, 2));
    // A nested routine counts separately: one for the parent and one for the child.
    EXPECT_EQ(RoutineScheduler::Count(), 2u);
    frames.Step(4);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent begins@0", "child begins@0", "child ends@2",
                                                     "parent resumes@2", "parent ends@3"}));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineThatNeverSuspendsDoesNotCostAFrame) {
    RoutineScheduler::Start(Parent(&trace, 0));
    // All four events happen inside Start, at frame 0. The parent is then suspended at its own
    // NextFrame, so its last line is absent.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent begins@0", "child begins@0", "child ends@0",
                                                     "parent resumes@0"}));
}

namespace {
Routine EndsAtEndOfFrame(Trace* t, const bool* inEndPhase) {
    co_await EndOfFrame();
    t->Add(*inEndPhase ? "child ends in end phase" : "child ends in resume phase");
}

Routine ParentOfEndOfFrame(Trace* t, const bool* inEndPhase) {
    co_await EndsAtEndOfFrame(t, inEndPhase);
    t->Add(*inEndPhase ? "parent resumes in end phase" : "parent resumes in resume phase");
}
}  // namespace

TEST_F(RoutineTest, ParentResumesInThePhaseItsChildEndsIn) {
    bool inEnd = false;
    RoutineScheduler::Start(ParentOfEndOfFrame(&trace, &inEnd));
    FrameTime::Advance(0.1f);
    RoutineScheduler::ResumeDue();
    // Both phases belong to frame 1, so the frame stamp alone could not tell them apart.
    inEnd = true;
    RoutineScheduler::ResumeEndOfFrame();
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"child ends in end phase@1", "parent resumes in end phase@1"}));
}

namespace {
// Takes the Routine by value; the copy still refers to the same coroutine, so the waiter follows
// the worker that the test started.
Routine AwaitOther(Trace* t, Routine other) {
    co_await other;
    t->Add("waiter resumes");
}
}  // namespace

TEST_F(RoutineTest, AwaitingARoutineStartedElsewhereWaitsForItsEnd) {
    Routine worker = Ticker(&trace, "w", 3);
    RoutineScheduler::Start(worker);
    RoutineHandle waiter = RoutineScheduler::Start(AwaitOther(&trace, worker));
    // The worker ticks last in frame 2 and ends in frame 3, where the waiter goes on. The fourth
    // step leaves the clock at frame 4, the number expected further down.
    frames.Step(4);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"w@0", "w@1", "w@2", "waiter resumes@3"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(waiter));

    // A finished routine is awaited without a pause.
    trace.lines.clear();
    RoutineScheduler::Start(AwaitOther(&trace, worker));
    EXPECT_EQ(trace.lines, std::vector<std::string>{"waiter resumes@4"});
}

TEST_F(RoutineTest, StoppingTheAwaitedRoutineLetsTheWaiterGoOnNextPhase) {
    int alive = 0;
    Routine worker = Forever(&alive, nullptr);
    RoutineScheduler::Start(worker);
    RoutineScheduler::Start(AwaitOther(&trace, worker));
    frames.Step(2);
    RoutineScheduler::Stop(worker);
    EXPECT_EQ(alive, 0);
    // Stop destroys the worker at once but does not run the waiter from within the call; that
    // waits for the phase in frame 3.
    EXPECT_TRUE(trace.lines.empty());
    frames.Step(1);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"waiter resumes@3"});
}

namespace {
Routine ParentOfForever(int* alive) {
    Alive guard(alive);
    co_await Forever(alive, nullptr);
}
}  // namespace

TEST_F(RoutineTest, StoppingAParentDestroysItsNestedRoutines) {
    int alive = 0;
    RoutineHandle h = RoutineScheduler::Start(ParentOfForever(&alive));
    frames.Step(2);
    // One guard in the parent's frame and one in the nested routine's.
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(RoutineScheduler::Count(), 2u);
    RoutineScheduler::Stop(h);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StopByHandleRoutineNameAndOwner) {
    int alive = 0;
    // Only the addresses of these two matter: they serve as owner identities.
    int ownerA = 0, ownerB = 0;
    RoutineHandle byHandle = RoutineScheduler::Start(Forever(&alive, nullptr), &ownerA, "x");
    Routine byRoutine = Forever(&alive, nullptr);
    RoutineScheduler::Start(byRoutine, &ownerA, "y");
    RoutineScheduler::Start(Forever(&alive, nullptr), &ownerA, "scan");
    RoutineScheduler::Start(Forever(&alive, nullptr), &ownerA, "scan");
    RoutineHandle otherOwnersScan = RoutineScheduler::Start(Forever(&alive, nullptr), &ownerB, "scan");
    RoutineHandle otherOwners = RoutineScheduler::Start(Forever(&alive, nullptr), &ownerB, "z");
    frames.Step();
    EXPECT_EQ(alive, 6);

    RoutineScheduler::Stop(byHandle);
    EXPECT_FALSE(RoutineScheduler::IsRunning(byHandle));
    EXPECT_EQ(alive, 5);

    RoutineScheduler::Stop(byRoutine);
    // The test still holds the Routine, so it can be asked after its coroutine was stopped.
    EXPECT_TRUE(byRoutine.IsDone());
    EXPECT_EQ(alive, 4);

    // Needs both owner and name to match: the two "scan" routines of ownerA go, 4 to 2, and the
    // one of ownerB stays.
    RoutineScheduler::StopByName(&ownerA, "scan");
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(RoutineScheduler::IsRunning(otherOwnersScan));

    RoutineScheduler::StopAll(&ownerB);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(RoutineScheduler::IsRunning(otherOwners));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);

    // Stopping what has already ended is harmless.
    RoutineScheduler::Stop(byHandle);
    RoutineScheduler::Stop(byRoutine);
    RoutineScheduler::Stop(RoutineHandle{});
    frames.Step();
}

// A runner may run routines on behalf of another object (the game's shared runner does); those stop when
// that object goes, nested ones included, while the runner's other routines go on.
TEST_F(RoutineTest, RoutinesRunForASubjectStopWithIt) {
    int alive = 0;
    int runner = 0, subject = 0, other = 0;
    // This one counts twice, for itself and its nested routine, which with the three below makes
    // 5.
    RoutineScheduler::Start(ParentOfForever(&alive), &runner, "for", &subject);
    RoutineScheduler::Start(Forever(&alive, nullptr), &subject, "own");
    RoutineHandle forOther = RoutineScheduler::Start(Forever(&alive, nullptr), &runner, "x", &other);
    RoutineHandle runners = RoutineScheduler::Start(Forever(&alive, nullptr), &runner, "y");
    frames.Step();
    EXPECT_EQ(alive, 5);

    RoutineScheduler::StopAll(&subject);  // the owner's routines only
    EXPECT_EQ(alive, 4);
    // Matches the subject rather than the owner, so the routine run on its behalf goes together
    // with its nested one, 4 to 2.
    RoutineScheduler::StopFor(&subject);
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(RoutineScheduler::IsRunning(forOther));
    EXPECT_TRUE(RoutineScheduler::IsRunning(runners));
    RoutineScheduler::StopFor(&runner);  // a runner is the subject of its own routines
    // Zero means the routine run for the other object ended as well: StopFor also takes routines
    // that the given address owns.
    EXPECT_EQ(alive, 0);
}

namespace {
Routine StopsItself(Trace* t, int* alive, const void* owner) {
    Alive guard(alive);
    t->Add("before");
    co_await NextFrame();
    // The routine is executing when it stops itself, so its frame has to last until the next
    // co_await. The body therefore still records one more line.
    RoutineScheduler::StopAll(owner);
    t->Add("after stop, until the next suspension");
    co_await NextFrame();
    t->Add("never");
}
}  // namespace

TEST_F(RoutineTest, StoppingItselfFinishesTheStepThenNeverResumes) {
    int alive = 0;
    int owner = 0;
    RoutineHandle h = RoutineScheduler::Start(StopsItself(&trace, &alive, &owner), &owner);
    frames.Step(3);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"before@0", "after stop, until the next suspension@1"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    // The guard was destroyed once that step was over, so the stop was only put off, not lost.
    EXPECT_EQ(alive, 0);
}

namespace {
Routine StopsOther(Trace* t, Routine* victim) {
    co_await NextFrame();
    RoutineScheduler::Stop(*victim);
    t->Add("stopped the other");
}
}  // namespace

TEST_F(RoutineTest, ARoutineStoppedEarlierInThePhaseDoesNotResumeInIt) {
    int alive = 0, ticks = 0;
    Routine victim = Forever(&alive, &ticks);
    // Started first so that it also resumes first in frame 1. In the reverse order the victim
    // would tick once more before being stopped.
    RoutineScheduler::Start(StopsOther(&trace, &victim));
    RoutineScheduler::Start(victim);
    EXPECT_EQ(ticks, 1);
    frames.Step(3);
    // The single tick is the one made inside Start.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"stopped the other@1"});
}

namespace {
Routine Spawner(Trace* t) {
    co_await NextFrame();
    t->Add("spawner");
    // Start runs the new routine to its first suspension while the phase is still going on. Its
    // NextFrame must hold until frame 2, or both ticks would fall in frame 1.
    RoutineScheduler::Start(Ticker(t, "spawned", 2));
    co_await NextFrame();
}
}  // namespace

TEST_F(RoutineTest, RoutineStartedInsideAPhaseIsNotResumedAgainInIt) {
    RoutineScheduler::Start(Spawner(&trace));
    frames.Step(3);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"spawner@1", "spawned@1", "spawned@2"}));
}

namespace {
Routine Throws(Trace* t) {
    t->Add("about to throw");
    co_await NextFrame();
    throw std::runtime_error("broken table");
}
}  // namespace

TEST_F(RoutineTest, ExceptionIsLoggedAndStopsOnlyThatRoutine) {
    TestLogCapture log;
    RoutineHandle bad = RoutineScheduler::Start(Throws(&trace), nullptr, "loader");
    RoutineHandle good = RoutineScheduler::Start(Ticker(&trace, "ok", 3));
    // Two frames and not three: the healthy ticker has made its last tick but is still suspended
    // after it, so it counts as running.
    frames.Step(2);
    EXPECT_FALSE(RoutineScheduler::IsRunning(bad));
    EXPECT_TRUE(RoutineScheduler::IsRunning(good));
    EXPECT_TRUE(log.OneErrorContaining("broken table"));
    EXPECT_NE(log.errors[0].find("loader"), std::string::npos);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"about to throw@0", "ok@0", "ok@1", "ok@2"}));
}

TEST_F(RoutineTest, ThrowingWaitConditionStopsTheRoutine) {
    TestLogCapture log;
    // The lambda object is gone once this statement ends, while its coroutine lives on. That works
    // because it captures nothing; a capture would be left dangling.
    RoutineHandle h = RoutineScheduler::Start([]() -> Routine {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    }());
    frames.Step();
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    EXPECT_TRUE(log.OneErrorContaining("bad predicate"));
}

namespace {
Routine StopsInsideItsPredicate(int* alive, const void* owner) {
    Alive guard(alive);
    co_await WaitUntil([owner] {
        // The stop arrives while the condition is being evaluated, and the true below asks for a
        // resume. The stop has to win.
        RoutineScheduler::StopAll(owner);
        return true;
    });
    ++*alive;  // must never run
}
}  // namespace

TEST_F(RoutineTest, StoppingFromInsideItsOwnWaitConditionIsSafe) {
    int alive = 0;
    int owner = 0;
    RoutineScheduler::Start(StopsInsideItsPredicate(&alive, &owner), &owner);
    frames.Step(2);
    // The guard took its count back; had the body gone on past the wait, 1 would be left.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StartRefusesEmptyAndAlreadyStartedRoutines) {
    TestLogCapture log;
    EXPECT_FALSE(RoutineScheduler::Start(Routine{}));
    int alive = 0;
    Routine r = Forever(&alive, nullptr);
    EXPECT_FALSE(r.IsStarted());
    RoutineHandle first = RoutineScheduler::Start(r);
    EXPECT_EQ(r.Handle(), first);
    // A second start logs an error but returns the handle of the running routine instead of
    // starting it twice.
    EXPECT_EQ(RoutineScheduler::Start(r), first);
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
    RoutineScheduler::Stop(first);
    // A stopped routine cannot be started again, since its coroutine is finished.
    EXPECT_FALSE(RoutineScheduler::Start(r));
    // One error for each refusal: the empty routine, the second start and the start after the
    // stop.
    EXPECT_EQ(log.errors.size(), 3u);
}

TEST_F(RoutineTest, RoutineNeverStartedIsDestroyedWithItsLastHandle) {
    int alive = 0;
    {
        Routine r = ParentOfForever(&alive);
        EXPECT_EQ(alive, 0);  // lazy: the body has not run
    }
    EXPECT_EQ(alive, 0);
    RoutineScheduler::Start(ParentOfForever(&alive));
    EXPECT_EQ(alive, 2);
    RoutineScheduler::Clear();
    EXPECT_EQ(alive, 0);
}

namespace {
// Stops its owner's routines from a destructor, as a component torn down with its routine might.
struct StopOnDestroy {
    const void* owner;
    ~StopOnDestroy() { RoutineScheduler::StopAll(owner); }
};

Routine HoldsStopper(const void* owner, int* alive) {
    // Declared before the guard, so it is destroyed after it: the count has already dropped when
    // this destructor calls the scheduler.
    StopOnDestroy stopper{owner};
    Alive guard(alive);
    while (true) co_await NextFrame();
}
}  // namespace

TEST_F(RoutineTest, FrameDestructorsMayCallBackIntoTheScheduler) {
    int alive = 0;
    int owner = 0;
    for (int i = 0; i < 3; ++i) RoutineScheduler::Start(HoldsStopper(&owner, &alive), &owner);
    frames.Step();
    // Each destroyed frame calls StopAll for the same owner while this call is still at work.
    // Every frame must be destroyed exactly once; a second time would take the count below zero.
    RoutineScheduler::StopAll(&owner);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

namespace {
Routine Numbered(std::vector<int>* order, int n, float wait) {
    co_await Wait(wait);
    order->push_back(n);
}
}  // namespace

TEST_F(RoutineTest, ManyRoutinesResumeInStartOrder) {
    std::vector<int> order;
    // The waits repeat as 0, 0.1 and 0.2 s, so routines with different due times are interleaved
    // in start order.
    for (int i = 0; i < 1000; ++i) RoutineScheduler::Start(Numbered(&order, i, (i % 3) * 0.1f));
    frames.Step(1);
    // Of the indices 0 to 999, 334 leave remainder 0 and 333 leave remainder 1, together 667; the
    // other 333 follow in frame 2.
    ASSERT_EQ(order.size(), 667u);  // waits of 0 and 0.1 s
    // Rising numbers show that start order decides within a phase, not the length of the wait: 0,
    // 1, 3, 4 and so on.
    for (size_t i = 1; i < order.size(); ++i) ASSERT_LT(order[i - 1], order[i]);
    frames.Step(1);
    EXPECT_EQ(order.size(), 1000u);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}
