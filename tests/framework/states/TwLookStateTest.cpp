/*
 * Runs a look state inside a real state machine, with time and tweens advanced by hand, and checks
 * when the machine may leave that state. A frame advances the clock, then the tweens, then the
 * machine's logic, so the machine sees a tween's outcome in the same frame. The cases cover a turn
 * that runs to its end, one cut off by a trigger, and ones that lose their transform or their
 * tween. Each case counts the end action, which may run for a finished turn only.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "framework/states/TwLookState.h"

using engine::Vec3;

namespace {
enum class S : int32_t { Look = 0, Done = 1 };
enum class T : int32_t { Go = 0 };
using Machine = engine::fsm::StateMachine<S, S, T>;
using Look = Tallow::TwLookState<S, T>;

class TwLookStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameTime::Reset();
        obj = scene.CreateObject("Worker");
    }
    // Tweens go first, so none is left to act on a transform that the scene has already removed.
    void TearDown() override {
        engine::TweenManager::KillAll();
        scene.Clear();
    }
    void Frame(float dt = 0.05f) {
        engine::FrameTime::Advance(dt);
        engine::TweenManager::Update(engine::FrameTime::Delta(), engine::FrameTime::UnscaledDelta());
        fsm.OnLogic();
    }
    float Yaw() const { return obj->transform().eulerAngles().y; }

    engine::Scene scene;
    engine::GameObject* obj = nullptr;
    Machine fsm;
};
}  // namespace

TEST_F(TwLookStateTest, TurnsAboutTheVerticalAxisThenLetsTheMachineGoOn) {
    int ended = 0;
    // The target lies towards +x but also 3 units higher, so a turn that followed the height would
    // show up as pitch.
    auto look = std::make_unique<Look>(
        &obj->transform(), [] { return Vec3(5, 3, 0); }, 0.2f, [&] { ++ended; });
    // The machine takes ownership here; the returned raw pointer is kept to look at the tween
    // afterwards.
    Look* raw = fsm.AddState(S::Look, std::move(look));
    fsm.AddState(S::Done);
    fsm.AddTransition(S::Look, S::Done);
    fsm.Init();
    Frame();
    EXPECT_EQ(fsm.ActiveStateId(), S::Look) << "held until the turn ends";
    // A 0.2 s turn needs about four steps of 0.05 s and one is already done. The bound leaves room
    // for float rounding and keeps a stuck state from looping for ever.
    for (int i = 0; i < 5 && fsm.ActiveStateId() == S::Look; ++i) Frame();
    EXPECT_EQ(fsm.ActiveStateId(), S::Done);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f) << "faces +x";
    EXPECT_NEAR(obj->transform().eulerAngles().x, 0.0f, 0.5f) << "no pitch towards the higher point";
    EXPECT_FALSE(raw->tw.IsActive());
}

TEST_F(TwLookStateTest, LeavingBeforeTheTurnEndsStopsItWithoutTheEndAction) {
    int ended = 0;
    fsm.AddState(S::Look, std::make_unique<Look>(
                              &obj->transform(), [] { return Vec3(-5, 0, 0); }, 1.0f, [&] { ++ended; }));
    fsm.AddState(S::Done);
    // The trigger has to get through while the turn still holds the state, 0.2 s into a turn of 1
    // s.
    fsm.AddTriggerTransition(T::Go, S::Look, S::Done, {}, true);
    fsm.Init();
    Frame(0.1f);
    Frame(0.1f);
    float midway = Yaw();
    fsm.Trigger(T::Go);
    EXPECT_EQ(fsm.ActiveStateId(), S::Done);
    // Thirty steps of 0.1 s make 3 s, well past the 1 s turn, so a tween left running would have
    // moved the yaw and run the end action by now.
    for (int i = 0; i < 30; ++i) Frame(0.1f);
    EXPECT_EQ(ended, 0);
    EXPECT_FLOAT_EQ(Yaw(), midway) << "the turn stopped where it was";
}

// A turn that cannot finish (nothing left to turn, or the tween was killed from outside) must not hold
// the machine for ever; the end action stays for turns that really finished.
TEST_F(TwLookStateTest, ATurnThatCannotFinishStillLetsTheMachineGoOn) {
    enum class Cut { TransformGoneBeforeEntry, TransformGoneMidTurn, TweenKilled, AllTweensKilled };
    for (Cut cut :
         {Cut::TransformGoneBeforeEntry, Cut::TransformGoneMidTurn, Cut::TweenKilled, Cut::AllTweensKilled}) {
        SCOPED_TRACE(static_cast<int>(cut));
        engine::GameObject* go = scene.CreateObject("Turner");
        int ended = 0;
        // Each case gets its own machine, because the fixture's one would carry its states from
        // one case into the next.
        Machine m;
        Look* look =
            m.AddState(S::Look, std::make_unique<Look>(
                                    &go->transform(), [] { return Vec3(5, 0, 0); }, 1.0f, [&] { ++ended; }));
        m.AddState(S::Done);
        m.AddTransition(S::Look, S::Done);
        // Destroyed before Init, so the state is entered with its transform already gone.
        if (cut == Cut::TransformGoneBeforeEntry) scene.DestroyImmediate(go);
        m.Init();
        auto frame = [&] {
            engine::FrameTime::Advance(0.05f);
            engine::TweenManager::Update(engine::FrameTime::Delta(), engine::FrameTime::UnscaledDelta());
            m.OnLogic();
        };
        frame();
        frame();
        if (cut == Cut::TransformGoneMidTurn) scene.DestroyImmediate(go);
        if (cut == Cut::TweenKilled) look->tw.Kill();
        if (cut == Cut::AllTweensKilled) engine::TweenManager::KillAll();
        // Two frames and at most three more make 0.25 s of a 1 s turn, so reaching Done here
        // cannot come from the turn finishing.
        for (int i = 0; i < 3 && m.ActiveStateId() == S::Look; ++i) frame();
        EXPECT_EQ(m.ActiveStateId(), S::Done);
        EXPECT_EQ(ended, 0) << "the turn did not finish";
        // In the two transform cases the object is already destroyed, so only the tween cases
        // remove it here.
        if (cut != Cut::TransformGoneBeforeEntry && cut != Cut::TransformGoneMidTurn)
            scene.DestroyImmediate(go);
    }
}
