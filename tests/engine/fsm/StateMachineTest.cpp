/*
 * Drives the hierarchical state machine through transitions, exit times, ghost states, triggers,
 * nesting, forced changes and misuse, and checks the exact order of the resulting callbacks.
 * Recording states and machine actions append to one trace in the fixture, and a test reads and
 * clears it between steps, so each expected string covers what happened since the last read.
 * Errors reach the fixture through a log sink. A machine needs its states added and Init called
 * before OnLogic ticks it; nested machines are states of their parent and are started, ticked and
 * left by it.
 */
#include "engine/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"

namespace {

using engine::FrameTime;
using engine::Log;
using engine::LogLevel;
using engine::fsm::State;
using engine::fsm::StateMachine;

// Each nesting level has its own id type, so a state id of one level can't be passed to a machine
// of another. All levels share Trig, which lets a trigger fired at the top travel down.
enum class Top : int32_t { A, B, C, D, G1, G2, N };
enum class Inner : int32_t { X, Y, Exit, M };
enum class Deep : int32_t { P, Q };
enum class Trig : int32_t { Go, Other };

using TopMachine = StateMachine<Top, Top, Trig>;
using InnerMachine = StateMachine<Top, Inner, Trig>;
using DeepMachine = StateMachine<Inner, Deep, Trig>;

// Records every operation as "<name>.<op>" into a shared trace; hooks add behaviour after recording.
template <class Id>
class Rec : public State<Id, Trig> {
public:
    // Keeps a reference to the trace, so the trace must outlive the machine that owns this state.
    // The fixture's trace does: machines are locals of a test or members of a derived fixture, and
    // both are destroyed first.
    Rec(std::vector<std::string>& trace, std::string name, bool needsExitTime = false, bool ghost = false)
        : State<Id, Trig>({}, {}, {}, {}, needsExitTime, ghost), trace_(trace), name_(std::move(name)) {}

    void OnEnter() override { Run("enter", onEnter); }
    void OnLogic() override { Run("logic", onLogic); }
    void OnExit() override { Run("exit", onExit); }
    void OnExitRequest() override { Run("exitRequest", onExitRequest); }

    // Optional and empty by default. Tests set them after adding the state, through the pointer
    // that Add returns, to call back into the machine from inside a callback.
    std::function<void()> onEnter, onLogic, onExit, onExitRequest;

private:
    // Recording comes before the hook, so whatever the hook causes or traces appears after this
    // operation's own entry.
    void Run(const char* op, const std::function<void()>& hook) {
        trace_.push_back(name_ + "." + op);
        if (hook) hook();
    }
    std::vector<std::string>& trace_;
    std::string name_;
};

class FsmTest : public ::testing::Test {
protected:
    // FrameTime and Log are shared by the whole process, so each test starts with the clock reset
    // and its own sink. A derived fixture that overrides this has to call it first.
    void SetUp() override {
        FrameTime::Reset();
        sink_ = Log::AddSink([this](LogLevel level, std::string_view msg) {
            if (level == LogLevel::Error) errors.emplace_back(msg);
        });
    }
    void TearDown() override {
        // The sink captures this fixture by pointer and must be gone before the fixture is
        // destroyed.
        Log::RemoveSink(sink_);
        FrameTime::Reset();
    }

    // The machine takes ownership of the new state; the returned pointer is for setting hooks and
    // is valid as long as the machine keeps the state.
    template <class Id, class M>
    Rec<Id>* Add(M& m, Id id, const std::string& name, bool needsExitTime = false, bool ghost = false) {
        return m.AddState(id, std::make_unique<Rec<Id>>(trace, name, needsExitTime, ghost));
    }

    template <class M>
    void RecordActions(M& m, const std::string& name) {
        // The order of the entries is the order of the action fields: before and after enter, then
        // logic, then exit. The name is copied into each lambda because the argument may be a
        // temporary.
        m.GetActions() = {[this, name](M&) { trace.push_back(name + ".beforeEnter"); },
                          [this, name](M&) { trace.push_back(name + ".afterEnter"); },
                          [this, name](M&) { trace.push_back(name + ".beforeLogic"); },
                          [this, name](M&) { trace.push_back(name + ".afterLogic"); },
                          [this, name](M&) { trace.push_back(name + ".beforeExit"); },
                          [this, name](M&) { trace.push_back(name + ".afterExit"); }};
    }

    // The trace so far, space-separated, and cleared.
    std::string Take() {
        // Clearing lets a test call this just to discard setup entries, such as the enter that
        // Init causes.
        std::string out;
        for (const auto& e : trace) out += (out.empty() ? "" : " ") + e;
        trace.clear();
        return out;
    }

    std::vector<std::string> trace;
    std::vector<std::string> errors;

private:
    int sink_ = 0;
};

// ---- order of transitions ------------------------------------------------------------------------

TEST_F(FsmTest, FirstOpenTransitionInOrderAddedWinsIncludingFromAny) {
    struct Case {
        bool toB, toD;
        Top expected;
    };
    // A fresh machine per case keeps one result from becoming the next start. A to C has no
    // condition and is always open, but was added last: with toD alone true, the from-any
    // transition added before it wins and D is reached.
    for (const Case c : {Case{true, true, Top::B}, Case{false, true, Top::D}, Case{false, false, Top::C}}) {
        TopMachine m;
        for (Top id : {Top::A, Top::B, Top::C, Top::D}) m.AddState(id);
        m.AddTransition(Top::A, Top::B, [&] { return c.toB; });
        m.AddTransitionFromAny(Top::D, [&] { return c.toD; });
        m.AddTransition(Top::A, Top::C);
        m.Init();
        m.OnLogic();
        EXPECT_EQ(m.ActiveStateId(), c.expected) << c.toB << c.toD;
    }
}

TEST_F(FsmTest, TickRunsLogicOfTheStateActiveAfterTheTransitions) {
    TopMachine m;
    Add(m, Top::A, "A");
    Add(m, Top::B, "B");
    bool go = false;
    m.AddTransition(Top::A, Top::B, [&] { return go; });
    m.AddTransitionFromAny(Top::B, [&] { return go; });  // never re-enters B from B
    m.Init();
    m.OnLogic();
    EXPECT_EQ(Take(), "A.enter A.logic");
    go = true;
    m.OnLogic();
    // A gets no logic call in the tick that leaves it, while B gets one in the tick that enters
    // it.
    EXPECT_EQ(Take(), "A.exit B.enter B.logic");
    m.OnLogic();
    EXPECT_EQ(Take(), "B.logic");
}

// ---- exit time -----------------------------------------------------------------------------------

TEST_F(FsmTest, NeedsExitTimeHoldsTheTransitionUntilStateCanExit) {
    TopMachine m;
    Add(m, Top::A, "A", true);
    Add(m, Top::B, "B");
    m.AddTransition(Top::A, Top::B);
    m.Init();
    Take();
    m.OnLogic();
    m.OnLogic();
    // The state is asked to exit again on each tick while the change is held, and its logic keeps
    // running meanwhile.
    EXPECT_EQ(Take(), "A.exitRequest A.logic A.exitRequest A.logic");
    EXPECT_EQ(m.ActiveStateId(), Top::A);
    EXPECT_TRUE(m.HasPendingTransition());
    m.StateCanExit();  // e.g. from a tween's completion between ticks: at once
    EXPECT_EQ(Take(), "A.exit B.enter");
    EXPECT_EQ(m.ActiveStateId(), Top::B);
    EXPECT_FALSE(m.HasPendingTransition());
}

TEST_F(FsmTest, StateCanExitFromInsideLogicLeavesAsSoonAsTheLogicReturns) {
    TopMachine m;
    auto* a = Add(m, Top::A, "A", true);
    Add(m, Top::B, "B");
    a->onLogic = [&] {
        // A change made here at once would exit A in the middle of its own logic. It waits for the
        // return, so "A.logicDone" comes before "A.exit", and B has to wait for the next tick for
        // its first logic call.
        m.StateCanExit();
        trace.push_back("A.logicDone");
    };
    m.AddTransition(Top::A, Top::B);
    m.Init();
    Take();
    m.OnLogic();
    EXPECT_EQ(Take(), "A.exitRequest A.logic A.logicDone A.exit B.enter");
}

TEST_F(FsmTest, DeclaredExitIsRememberedUntilTheStateIsLeft) {
    TopMachine m;
    auto* a = Add(m, Top::A, "A", true);
    Add(m, Top::B, "B");
    bool go = false;
    m.AddTransition(Top::A, Top::B, [&] { return go; });
    m.AddTransition(Top::B, Top::A, [&] { return !go; });
    // The declaration comes before there is a change to release. It outlasts the tick with go
    // false, so the next tick can leave A at once. Leaving uses it up: on the second visit A is
    // held again, as the last expectation shows.
    a->onEnter = [&] { m.StateCanExit(); };  // nothing held yet
    m.Init();
    m.OnLogic();
    go = true;
    m.OnLogic();  // leaves without asking
    EXPECT_EQ(m.ActiveStateId(), Top::B);
    a->onEnter = nullptr;
    go = false;
    m.OnLogic();  // back in A, which has not declared this time
    go = true;
    m.OnLogic();
    EXPECT_EQ(m.ActiveStateId(), Top::A);
}

TEST_F(FsmTest, HeldChangeFromAClosedConditionIsDroppedButARequestStays) {
    TopMachine m;
    Add(m, Top::A, "A", true);
    Add(m, Top::B, "B");
    Add(m, Top::C, "C");
    bool go = true;
    m.AddTransition(Top::A, Top::B, [&] { return go; });
    m.Init();
    m.OnLogic();
    EXPECT_TRUE(m.HasPendingTransition());
    // A change held by a condition lives only while that condition is open, so the next tick drops
    // it. An explicit request has no condition to close, which is why the one to C below survives
    // its tick.
    go = false;
    m.OnLogic();
    EXPECT_FALSE(m.HasPendingTransition());

    m.RequestStateChange(Top::C);  // held, and kept across ticks with nothing open
    m.OnLogic();
    EXPECT_TRUE(m.HasPendingTransition());
    m.StateCanExit();
    EXPECT_EQ(m.ActiveStateId(), Top::C);
}

TEST_F(FsmTest, CanExitPredicateReleasesTheHeldTransition) {
    TopMachine m;
    bool done = false;
    // The fourth callback tells whether the state may exit. No one calls StateCanExit here: the
    // tick itself asks the predicate, holds the change while done is false and releases it in the
    // first tick after done turns true.
    m.AddState(
        Top::A, {}, {}, {}, [&](State<Top, Trig>&) { return done; }, true);
    m.AddState(Top::B);
    m.AddTransition(Top::A, Top::B);
    m.Init();
    m.OnLogic();
    EXPECT_EQ(m.ActiveStateId(), Top::A);
    done = true;
    m.OnLogic();
    EXPECT_EQ(m.ActiveStateId(), Top::B);
}

TEST_F(FsmTest, ForcedChangesIgnoreExitTime) {
    TopMachine m;
    Add(m, Top::A, "A", true);
    Add(m, Top::B, "B", true);
    Add(m, Top::C, "C");
    bool toC = false;
    // Force can come from the transition, as the last argument here, or from a single request, as
    // in the call below. Neither asks the state first, so the trace has no exitRequest although A
    // and B both need exit time.
    m.AddTransition(
        Top::B, Top::C, [&] { return toC; }, true);
    m.Init();
    m.RequestStateChange(Top::B, true);
    EXPECT_EQ(m.ActiveStateId(), Top::B);
    toC = true;
    m.OnLogic();
    EXPECT_EQ(Take(), "A.enter A.exit B.enter B.exit C.enter C.logic");
}

// ---- ghost states --------------------------------------------------------------------------------

TEST_F(FsmTest, GhostChainResolvesInOneTick) {
    TopMachine m;
    Add(m, Top::A, "A");
    Add(m, Top::G1, "G1", false, true);
    Add(m, Top::G2, "G2", false, true);
    Add(m, Top::B, "B");
    m.AddTransition(Top::A, Top::G1);
    m.AddTransition(Top::G1, Top::G2);
    m.AddTransition(Top::G2, Top::B);
    m.Init();
    Take();
    m.OnLogic();
    // Ghosts are entered and exited like other states but get no logic when they pass on. The
    // single logic call of the tick goes to B, where the chain comes to rest.
    EXPECT_EQ(Take(), "A.exit G1.enter G1.exit G2.enter G2.exit B.enter B.logic");
}

TEST_F(FsmTest, GhostWithNothingOpenStaysAndGhostStartPassesThrough) {
    TopMachine m;
    Add(m, Top::G1, "G1", false, true);
    Add(m, Top::B, "B");
    bool go = false;
    m.AddTransition(Top::G1, Top::B, [&] { return go; });
    m.Init();
    m.OnLogic();
    // With its transition closed, a ghost acts as an ordinary state and gets logic.
    EXPECT_EQ(Take(), "G1.enter G1.logic");
    go = true;
    m.Reset();
    m.Init();
    // The first exit is from Reset. Init then enters G1 and passes straight on to B, without a
    // tick.
    EXPECT_EQ(Take(), "G1.exit G1.enter G1.exit B.enter");
}

TEST_F(FsmTest, GhostLoopIsCutAndLogged) {
    TopMachine m;
    int enters = 0;
    m.AddState(Top::A);
    m.AddState(
        Top::G1, [&](auto&) { ++enters; }, {}, {}, {}, false, true);
    m.AddState(
        Top::G2, [&](auto&) { ++enters; }, {}, {}, {}, false, true);
    m.AddTransition(Top::A, Top::G1);
    m.AddTransition(Top::G1, Top::G2);
    // G1 and G2 lead to each other without conditions, so a chain of ghosts would never end by
    // itself. The machine stops after at most kMaxChangesInOneStep changes, logs one error for
    // that step and stays in a valid state.
    m.AddTransition(Top::G2, Top::G1);
    m.Init();
    m.OnLogic();
    EXPECT_LE(enters, TopMachine::kMaxChangesInOneStep);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("loop"), std::string::npos);
    EXPECT_TRUE(m.HasActiveState());
    m.OnLogic();  // keeps working, cut again
    EXPECT_EQ(errors.size(), 2u);
}

// ---- triggers ------------------------------------------------------------------------------------

TEST_F(FsmTest, TriggerTransitionsOnlyWhenTheirTriggerIsFired) {
    TopMachine m;
    m.AddState(Top::A);
    m.AddState(Top::B);
    m.AddState(Top::C);
    bool allowB = false;
    m.AddTriggerTransition(Trig::Go, Top::A, Top::B, [&] { return allowB; });
    m.AddTriggerTransition(Trig::Go, Top::A, Top::C);
    m.Init();
    m.OnLogic();
    EXPECT_FALSE(m.Trigger(Trig::Other));
    EXPECT_EQ(m.ActiveStateId(), Top::A);
    allowB = true;
    // Both transitions for Go are open now, and the one added first wins. The return value tells
    // whether the trigger started a change; from B it finds none and returns false.
    EXPECT_TRUE(m.Trigger(Trig::Go));
    EXPECT_EQ(m.ActiveStateId(), Top::B);
    EXPECT_FALSE(m.Trigger(Trig::Go));  // nothing from B
}

TEST_F(FsmTest, TriggersReachNestedMachinesFromTheirParents) {
    TopMachine top;
    auto* inner = top.AddState(Top::N, std::make_unique<InnerMachine>());
    top.AddState(Top::B);
    inner->AddState(Inner::X);
    inner->AddState(Inner::Y);
    inner->AddTriggerTransition(Trig::Go, Inner::X, Inner::Y);
    bool parentTakes = false;
    top.AddTriggerTransition(Trig::Go, Top::N, Top::B, [&] { return parentTakes; });
    top.Init();
    top.OnLogic();
    // The nested machine is ticked once more directly, so both ways of ticking are covered.
    inner->OnLogic();
    EXPECT_EQ(inner->ActiveStateId(), Inner::X);  // ticking never fires a trigger
    // The guard of the parent's transition is closed, so the trigger passes down to the active
    // nested machine and moves X to Y. The result is still true at the top.
    EXPECT_TRUE(top.Trigger(Trig::Go));
    EXPECT_EQ(inner->ActiveStateId(), Inner::Y);

    // Restarting puts the nested machine back in X, where it could take the trigger too. With the
    // parent's guard open it must not get it.
    top.Reset();
    top.Init();
    parentTakes = true;
    EXPECT_TRUE(top.Trigger(Trig::Go));  // the parent's own transition comes first
    EXPECT_EQ(top.ActiveStateId(), Top::B);
    EXPECT_FALSE(inner->IsRunning());
}

TEST_F(FsmTest, TriggeredChangeOfAStateNeedingExitTimeWaitsForIt) {
    TopMachine m;
    Add(m, Top::A, "A", true);
    Add(m, Top::B, "B");
    m.AddTriggerTransition(Trig::Go, Top::A, Top::B);
    m.Init();
    // True means the change was accepted, not that it has happened: A needs exit time. The held
    // change survives the tick below even though no condition keeps it open.
    EXPECT_TRUE(m.Trigger(Trig::Go));
    m.OnLogic();
    EXPECT_EQ(m.ActiveStateId(), Top::A);
    m.StateCanExit();
    EXPECT_EQ(m.ActiveStateId(), Top::B);
}

// ---- nested machines -----------------------------------------------------------------------------

TEST_F(FsmTest, NestedMachineActionsRunAroundItsEnterLogicAndExit) {
    TopMachine top;
    Add(top, Top::A, "A");
    auto* n = top.AddState(Top::N, std::make_unique<InnerMachine>());
    Add(top, Top::B, "B");
    RecordActions(*n, "N");
    Add(*n, Inner::X, "X");
    Add(*n, Inner::Y, "Y");
    n->AddTransition(Inner::X, Inner::Y);
    bool toN = false, toB = false;
    top.AddTransition(Top::A, Top::N, [&] { return toN; });
    top.AddTransition(Top::N, Top::B, [&] { return toB; });
    top.Init();
    Take();
    toN = true;
    top.OnLogic();
    // One tick enters N and also runs N's logic, and that logic already takes X to Y. X is
    // therefore entered and exited without a logic call of its own.
    EXPECT_EQ(Take(),
              "A.exit N.beforeEnter X.enter N.afterEnter N.beforeLogic X.exit Y.enter Y.logic N.afterLogic");
    toB = true;
    top.OnLogic();
    // The parent's transition is checked before N is ticked, so N is left without another
    // beforeLogic.
    EXPECT_EQ(Take(), "N.beforeExit Y.exit N.afterExit B.enter B.logic");
}

TEST_F(FsmTest, NestedMachineStartsFromItsStartStateOnEveryEntry) {
    TopMachine top;
    auto* n = top.AddState(Top::N, std::make_unique<InnerMachine>());
    top.AddState(Top::B);
    n->AddState(Inner::X);
    n->AddState(Inner::Y);
    n->AddTransition(Inner::Y, Inner::X);
    // Replaces the default start, which is the first state added and would be X.
    n->SetStartState(Inner::Y);
    bool flip = false;
    top.AddTransition(Top::N, Top::B, [&] { return flip; });
    top.AddTransition(Top::B, Top::N, [&] { return !flip; });
    top.Init();
    EXPECT_EQ(n->ActiveStateId(), Inner::Y);
    top.OnLogic();
    EXPECT_EQ(n->ActiveStateId(), Inner::X);
    flip = true;
    top.OnLogic();
    flip = false;
    top.OnLogic();  // B -> N, and N's own tick Y -> X in the same step
    EXPECT_EQ(top.ActiveStateId(), Top::N);
    EXPECT_EQ(n->ActiveStateId(), Inner::X);
}

// A parent holding a change for a nested machine that needs exit time; the machine walks X -> Y -> Exit.
class NestedExitTest : public FsmTest {
protected:
    // Sets up the whole tree and starts it with both flags false. The conditions read step and
    // leave through the fixture, so a test can change them after this call. The exit transition
    // marks Inner::Exit as the place where the nested machine may be left.
    void Build(bool nestedNeedsExitTime) {
        n = top.AddState(Top::N, std::make_unique<InnerMachine>(nestedNeedsExitTime));
        Add(top, Top::B, "B");
        RecordActions(*n, "N");
        Add(*n, Inner::X, "X");
        Add(*n, Inner::Y, "Y");
        Add(*n, Inner::Exit, "Exit");
        n->AddTransition(Inner::X, Inner::Y, [&] { return step; });
        n->AddTransition(Inner::Y, Inner::Exit, [&] { return step; });
        n->AddExitTransition(Inner::Exit);
        top.AddTransition(Top::N, Top::B, [&] { return leave; });
        top.Init();
        Take();
    }
    TopMachine top;
    InnerMachine* n = nullptr;
    bool step = false, leave = false;
};

TEST_F(NestedExitTest, MachineWithoutExitTimeIsLeftAtOnce) {
    Build(false);
    leave = true;
    top.OnLogic();
    EXPECT_EQ(top.ActiveStateId(), Top::B);
}

TEST_F(NestedExitTest, MachineNeedingExitTimeSignalsInTheTickItReachesItsExit) {
    Build(true);
    leave = true;
    top.OnLogic();
    // The parent already wants to leave, but X has not reached the exit. The nested machine keeps
    // ticking, and X gets no exitRequest because none of its own transitions is open.
    EXPECT_EQ(Take(), "N.beforeLogic X.logic N.afterLogic");
    step = true;
    top.OnLogic();
    EXPECT_EQ(top.ActiveStateId(), Top::N);
    Take();
    top.OnLogic();
    // Y to Exit happens inside N's logic, after the parent has checked its transitions. The parent
    // leaves N once that logic has returned, so B is entered in this tick but gets no logic yet.
    EXPECT_EQ(
        Take(),
        "N.beforeLogic Y.exit Exit.enter Exit.logic N.afterLogic N.beforeExit Exit.exit N.afterExit B.enter");
    EXPECT_EQ(top.ActiveStateId(), Top::B);
}

TEST_F(NestedExitTest, MachineWaitingInItsExitIsLeftAsSoonAsTheParentWants) {
    Build(true);
    step = true;
    top.OnLogic();
    top.OnLogic();
    EXPECT_EQ(n->ActiveStateId(), Inner::Exit);
    EXPECT_EQ(top.ActiveStateId(), Top::N);  // the parent has not asked yet
    Take();
    leave = true;
    top.OnLogic();
    // Here the exit was reached in an earlier tick. The parent's check at the start of the tick
    // can leave N at once, before N's logic, and B gets its logic in the same tick.
    EXPECT_EQ(Take(), "N.beforeExit Exit.exit N.afterExit B.enter B.logic");
}

TEST_F(FsmTest, NestedMachineReachingItsExitBetweenTicksIsLeftAtOnce) {
    // As when a tween's completion lets the last step of a nested machine go.
    TopMachine top;
    auto* n = top.AddState(Top::N, std::make_unique<InnerMachine>(true));
    top.AddState(Top::B);
    Add(*n, Inner::Y, "Y", true);
    Add(*n, Inner::Exit, "Exit");
    n->AddTransition(Inner::Y, Inner::Exit);
    n->AddExitTransition(Inner::Exit);
    top.AddTransition(Top::N, Top::B);
    top.Init();
    // After this tick two changes are held: Y to Exit in the nested machine, and N to B in the
    // parent.
    top.OnLogic();
    EXPECT_EQ(top.ActiveStateId(), Top::N);
    Take();
    // One call releases both levels. Y gives way to Exit, reaching Exit frees the nested machine,
    // and the parent leaves it without waiting for a tick. B is a plain state and leaves no entry
    // in the trace.
    n->StateCanExit();
    EXPECT_EQ(Take(), "Y.exit Exit.enter Exit.exit");
    EXPECT_EQ(top.ActiveStateId(), Top::B);
}

// ---- forced changes through every level ----------------------------------------------------------

class ForcedTest : public FsmTest {
protected:
    // Builds three levels, N around M around Q, that all need exit time and have no exit
    // transition, so an ordinary change out of N stays held. The base call comes first so that
    // errors during the building are captured too.
    void SetUp() override {
        FsmTest::SetUp();
        n = top.AddState(Top::N, std::make_unique<InnerMachine>(true));
        Add(top, Top::B, "B");
        RecordActions(*n, "N");
        d = n->AddState(Inner::M, std::make_unique<DeepMachine>(true));
        RecordActions(*d, "D");
        q = Add(*d, Deep::Q, "Q", true);  // never declares it may exit
        top.AddTransition(Top::N, Top::B, [&] { return leave; });
        top.Init();
        Take();
    }
    TopMachine top;
    InnerMachine* n = nullptr;
    DeepMachine* d = nullptr;
    Rec<Deep>* q = nullptr;
    bool leave = false;
};

TEST_F(ForcedTest, TransitionsWaitButAForcedChangeLeavesEveryLevelInnermostFirst) {
    leave = true;
    top.OnLogic();
    top.OnLogic();
    EXPECT_EQ(top.ActiveStateId(), Top::N);
    Take();
    top.RequestStateChange(Top::B, true);
    // The before-actions run from the outside in, and the exits finish from the inside out, so
    // each level's afterExit sees the levels below it already stopped.
    EXPECT_EQ(Take(), "N.beforeExit D.beforeExit Q.exit D.afterExit N.afterExit B.enter");
    EXPECT_FALSE(n->IsRunning());
    EXPECT_FALSE(d->IsRunning());
}

TEST_F(ForcedTest, ForcedChangeFromADeepStateWaitsUntilItsCodeHasReturned) {
    // Changing at once would exit Q, and both machines around it, while their logic is still on
    // the call stack. The change waits until the top level's tick has unwound, so both afterLogic
    // actions run before the first beforeExit.
    q->onLogic = [&] {
        top.RequestStateChange(Top::B, true);
        trace.push_back("Q.logicDone");
    };
    top.OnLogic();
    EXPECT_EQ(Take(),
              "N.beforeLogic D.beforeLogic Q.logic Q.logicDone D.afterLogic N.afterLogic "
              "N.beforeExit D.beforeExit Q.exit D.afterExit N.afterExit B.enter");
    EXPECT_EQ(top.ActiveStateId(), Top::B);
}

TEST_F(FsmTest, ForcedChangeRequestedWhileEnteringHappensAfterTheEnter) {
    TopMachine m;
    Add(m, Top::A, "A");
    auto* b = Add(m, Top::B, "B");
    Add(m, Top::C, "C", false, true);
    Add(m, Top::D, "D");
    // The request arrives while B is still being entered. It is carried out after this hook has
    // returned, inside the same outer RequestStateChange call, and so is the step from the ghost C
    // to D.
    b->onEnter = [&] {
        m.RequestStateChange(Top::C, true);  // back to a ghost, which passes on to D
        trace.push_back("B.enterDone");
    };
    m.AddTransition(Top::C, Top::D);
    m.Init();
    m.RequestStateChange(Top::B, true);
    EXPECT_EQ(Take(), "A.enter A.exit B.enter B.enterDone B.exit C.enter C.exit D.enter");
}

TEST_F(FsmTest, ChangeToTheActiveStateReentersIt) {
    TopMachine m;
    Add(m, Top::A, "A");
    m.Init();
    // An explicit request for the active state exits and enters it again, unlike a from-any
    // transition, which is skipped when its target is already active.
    m.RequestStateChange(Top::A, true);
    EXPECT_EQ(Take(), "A.enter A.exit A.enter");
}

// ---- reset and restart ---------------------------------------------------------------------------

TEST_F(FsmTest, ResetExitsEverythingAndInitStartsOver) {
    TopMachine top;
    Add(top, Top::A, "A");
    auto* n = top.AddState(Top::N, std::make_unique<InnerMachine>());
    Add(*n, Inner::X, "X");
    Add(*n, Inner::Y, "Y");
    n->AddTransition(Inner::X, Inner::Y);
    top.AddTransition(Top::A, Top::N);
    top.Init();
    top.OnLogic();
    top.OnLogic();
    EXPECT_EQ(n->ActiveStateId(), Inner::Y);
    Take();
    top.Reset();
    // Reset exits down to the innermost active state. The nested machine has no recorded actions,
    // so Y is the one entry.
    EXPECT_EQ(Take(), "Y.exit");
    EXPECT_FALSE(top.HasActiveState());
    EXPECT_FALSE(top.IsRunning());
    top.OnLogic();  // stopped: logged once, nothing runs
    top.OnLogic();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(errors.size(), 1u);
    top.Init();
    EXPECT_EQ(top.ActiveStateId(), Top::A);
    top.OnLogic();
    top.Init();  // while running: exits first
    // The trace covers both Init calls and the tick between them. The second Init leaves N through
    // its active state Y and then starts from A, not from N.
    EXPECT_EQ(Take(), "A.enter A.exit X.enter X.exit Y.enter Y.logic Y.exit A.enter");
}

TEST_F(FsmTest, EnteringAStateRestartsItsTimer) {
    TopMachine m;
    m.AddState(Top::A);
    m.AddState(Top::B);
    bool go = false;
    m.AddTransition(Top::A, Top::B, [&] { return go; });
    m.Init();
    FrameTime::Advance(0.25f);
    FrameTime::Advance(0.25f);
    // Two advances of 0.25 add up to 0.5. After the change to B the timer counts from zero, so one
    // more advance gives 0.25 and not 0.75.
    EXPECT_FLOAT_EQ(m.ActiveState()->timer.Elapsed(), 0.5f);
    go = true;
    m.OnLogic();
    FrameTime::Advance(0.25f);
    EXPECT_FLOAT_EQ(m.ActiveState()->timer.Elapsed(), 0.25f);
}

// ---- misuse --------------------------------------------------------------------------------------

TEST_F(FsmTest, MisuseIsLoggedAndChangesNothing) {
    TopMachine empty;
    empty.Init();
    empty.OnLogic();
    empty.RequestStateChange(Top::A);
    EXPECT_FALSE(empty.Trigger(Trig::Go));
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_GE(errors.size(), 2u);
    errors.clear();

    TopMachine m;
    m.AddState(Top::A);
    m.AddState(Top::B);
    EXPECT_EQ(m.AddState(Top::A), nullptr);
    EXPECT_EQ(m.AddState(Top::C, std::unique_ptr<State<Top, Trig>>()), nullptr);
    m.AddTransition(Top::A, Top::D);  // unknown target: ignored
    m.AddTransition(Top::D, Top::B);  // unknown source: ignored
    m.AddTransition(Top::A, Top::B);
    m.SetStartState(Top::G1);  // unknown: the first state instead
    // The duplicate id and the null state are reported at once. The two bad transitions and the
    // bad start state are reported by Init, when the set of states is complete, which brings the
    // count to 5.
    EXPECT_EQ(errors.size(), 2u);
    m.Init();
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(m.ActiveStateId(), Top::A);
    // C was never added, because its null state was refused, so even a forced request is logged
    // and leaves A active.
    m.RequestStateChange(Top::C, true);
    EXPECT_EQ(errors.size(), 6u);
    EXPECT_EQ(m.ActiveStateId(), Top::A);
    m.OnLogic();
    // The ignored A to D transition was added before A to B and has no condition; it must not
    // block the valid one.
    EXPECT_EQ(m.ActiveStateId(), Top::B);
}

}  // namespace
