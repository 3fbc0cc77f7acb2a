/*
 * Tests tweens by advancing them by hand: Step hands a fixed delta to TweenManager::Update, and
 * the checks compare the values written by setters, or the order of entries in events, with
 * numbers worked out beforehand. The manager is shared by all tests, so the fixture empties it
 * before and after each one. It also keeps tweens running whose handle was dropped at once, which
 * many tests rely on. The later tests put tweens into a Sequence, which then advances them in
 * place of the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TestLogCapture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::KillAll(); }
    // Setters and callbacks capture the fixture and test locals by reference. A tween left running
    // would write through dead references in the next test's updates.
    void TearDown() override { TweenManager::KillAll(); }

    // Passes the same delta as scaled and as unscaled time, so both kinds of tween advance alike.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenManager::Update(dt, dt);
    }
    // A float tween of `value` towards `to`.
    Tween FloatTo(float to, float duration) {
        return Tween::To<float>([this] { return value; }, [this](const float& v) { value = v; }, to,
                                duration);
    }

    float value = 0.0f;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(TweenTest, EasedValueAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float atHalf;  // eased progress at half time
    };
    // Matching In and Out curves mirror each other, so their values at half time add up to 1: 0.25
    // and 0.75 for the quadratics, -0.0876975 and 1.0876975 for Back. By the same symmetry the
    // InOut curves pass through 0.5. Back and Elastic leave the range 0 to 1, so the value may
    // overshoot either end.
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},     {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
        {Ease::InOutSine, 0.5f},      {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},      {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},      {Ease::OutElastic, 1.015625f}, {Ease::InElastic, -0.015625f},
        {Ease::OutBounce, 0.765625f}, {Ease::InBounce, 0.234375f},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        Tween t = FloatTo(10.0f, 1.0f).SetEase(c.ease);
        EXPECT_EQ(value, 0.0f) << EaseName(c.ease);  // nothing before the first update
        Step(0.5f);
        EXPECT_NEAR(value, 10.0f * c.atHalf, 1e-4f) << EaseName(c.ease);
        Step(0.5f);
        // Compared exactly: the last update must land on the end value itself, not on a rounded
        // result of the curve.
        EXPECT_EQ(value, 10.0f) << EaseName(c.ease);
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndHasAName) {
    // Relies on the enumerators being numbered from 0 without gaps and on InOutBounce being the
    // last. An ease added behind it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        // Progress outside 0 to 1 is clamped, so a late or negative time cannot extrapolate the
        // curve.
        EXPECT_EQ(EaseValue(e, -3.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 7.0f), 1.0f) << EaseName(e);
        // Continuous near the ends (no curve jumps just inside them).
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f) << EaseName(e);
        Ease parsed = Ease::Linear;
        EXPECT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease e = Ease::Linear;
    // Names are matched without regard to case.
    EXPECT_TRUE(ParseEase("outquad", e));
    EXPECT_EQ(e, Ease::OutQuad);
    EXPECT_FALSE(ParseEase("Wobbly", e));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // The returned handle is dropped at once and the tween still plays. At half time OutQuad gives
    // 0.75, hence 7.5.
    FloatTo(10.0f, 1.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tween t = FloatTo(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 6.0f;  // moved by something else during the delay
    // The delay is used up exactly here, so the start is read as 6. Half a second later the value
    // is 6 + (10 - 6) * 0.5 = 8; a start read at creation would give 5.
    Step(0.25f);
    EXPECT_EQ(value, 6.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 8.0f, 1e-5f);
    // Elapsed counts from the end of the delay, not from creation.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6f);
    EXPECT_EQ(t.Delay(), 0.5f);
    EXPECT_EQ(t.Duration(), 1.0f);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesDoNot) {
    float unscaledValue = 0.0f;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To<float>([&] { return unscaledValue; }, [&](const float& v) { unscaledValue = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    // The first argument is scaled time, zero as in a paused game, and the second is real time.
    // Only the tween marked unscaled moves.
    TweenManager::Update(0.0f, 0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(unscaledValue, 0.5f, 1e-6f);
}

TEST_F(TweenTest, CompleteLandsOnTheEndAndRunsOnCompleteOnce) {
    Tween t = FloatTo(10.0f, 1.0f).OnComplete([&] { events.push_back("complete"); }).OnKill([&] {
        events.push_back("kill");
    });
    Step(0.1f);
    t.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
    // The tween has ended, so neither these calls nor further updates may run a callback again.
    // Completing already ran OnKill, right after OnComplete.
    t.Complete();
    t.Kill();
    Step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdateOrDuringTheDelayStillReadsTheStart) {
    value = 3.0f;
    Tween t = FloatTo(2.0f, 1.0f).SetDelay(5.0f).SetRelative().OnComplete([&] { events.push_back("done"); });
    t.Complete();
    // Complete skips the remaining delay but still reads the start first: 3 plus the relative 2
    // gives 5.
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutOnComplete) {
    Tween t = FloatTo(10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { events.push_back("complete"); })
                  .OnKill([&] { events.push_back("kill"); });
    Step(0.5f);
    t.Kill();
    Step(1.0f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(events, std::vector<std::string>{"kill"});

    events.clear();
    Tween u = FloatTo(20.0f, 1.0f).OnComplete([&] { events.push_back("complete"); });
    // With true, Kill first completes the tween, so the value lands on 20 and OnComplete runs,
    // even before any update.
    u.Kill(true);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, KillFromInsideCallbacksIsSafe) {
    float other = 0.0f;
    Tween victim;
    Tween self;
    int updates = 0;
    // self is created before victim and so updated first. Its callback kills the victim ahead of
    // its turn and then itself, and the tween has to stay alive until the callback returns
    // although its last outside handle is gone.
    self = FloatTo(1.0f, 1.0f).OnUpdate([&] {
        ++updates;
        victim.Kill();
        self.Kill();
        self = Tween{};  // drops the caller's last handle while its callback runs
    });
    victim = Tween::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1.0f, 1.0f);
    Step(0.1f, 3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(other, 0.0f);  // killed before its turn in the same update
    EXPECT_EQ(TweenManager::Count(), 0u);

    // Killing everything from inside a callback, and creating new tweens there.
    Tween a = FloatTo(1.0f, 1.0f).OnUpdate([&] {
        // Runs while the manager is going through its tweens. b must be skipped later in the same
        // pass, and the tween added afterwards must survive because it did not exist when KillAll
        // ran.
        TweenManager::KillAll();
        FloatTo(5.0f, 1.0f);
    });
    Tween b = FloatTo(1.0f, 1.0f).OnUpdate([&] { events.push_back("b"); });
    Step(0.1f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TweenManager::Count(), 1u);  // the one made inside, started next update
}

TEST_F(TweenTest, TweensCreatedDuringAnUpdateStartOnTheNextWithThatFramesDelta) {
    float second = 0.0f;
    FloatTo(1.0f, 0.1f).OnComplete([&] {
        Tween::To<float>([&] { return second; }, [&](const float& v) { second = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    });
    Step(0.1f);
    EXPECT_EQ(second, 0.0f);
    // The new tween sat out the update that created it and now gets the whole 0.25. If the earlier
    // 0.1 had counted too, it would stand at 0.35.
    Step(0.25f);
    EXPECT_NEAR(second, 0.25f, 1e-6f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // after each 0.5 s step
    };
    // Each loop takes two steps. Restart jumps back to 0 at the end of a loop except the last,
    // which stays on 10. Yoyo runs every second loop backwards, so two loops end on 0 and three on
    // 10. The extra last entries show that a finished tween no longer writes.
    const Case cases[] = {
        {LoopType::Restart, 2, {5, 0, 5, 10, 10}},  // a loop end shows as the next loop's start
        {LoopType::Yoyo, 2, {5, 10, 5, 0, 0}},
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10, 10}},
        {LoopType::Restart, -1, {5, 0, 5, 0, 5, 0, 5}},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        int completions = 0;
        Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Step(0.5f);
            EXPECT_NEAR(value, c.expected[i], 1e-4f) << "loops " << c.loops << " step " << i;
        }
        EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);
        EXPECT_EQ(t.IsActive(), c.loops < 0);
        // For the finite cases the tween has already ended, so this call must change neither the
        // value nor the number of completions.
        t.Complete();  // endless: ends at the end of the current loop
        // Reads as: 10 for endless, Restart or an odd number of loops, and 0 for an even Yoyo,
        // which finishes back at its start.
        EXPECT_EQ(value, c.loops < 0 || c.type == LoopType::Restart || c.loops % 2 == 1 ? 10.0f : 0.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, LinkedTweenDiesSilentlyOnceItsObjectExpires) {
    auto token = std::make_shared<int>(0);
    auto captured = std::make_shared<int>(0);
    Tween t = FloatTo(10.0f, 1.0f)
                  .SetLink(token)
                  .OnUpdate([&, captured] { events.push_back("update"); })
                  .OnComplete([&] { events.push_back("complete"); })
                  .OnKill([&] { events.push_back("kill"); });
    Step(0.1f);
    const float before = value;
    // Once the linked object is gone the tween ends without a further write and without OnComplete
    // or even OnKill, since those callbacks may refer to the object that died.
    token.reset();
    Step(0.1f);
    t.Complete();
    t.Kill();
    EXPECT_EQ(value, before);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"update"});
    // The handle t still exists here, so the callbacks must be released when the tween dies and
    // not only with its last handle.
    EXPECT_EQ(captured.use_count(), 1);  // the callbacks were released
}

TEST_F(TweenTest, RelativeAndFrom) {
    value = 2.0f;
    FloatTo(3.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Step(1.0f);
    EXPECT_EQ(value, 5.0f);

    value = 4.0f;
    // From swaps the ends: the given 10 becomes the start and the current 4 the target, so half
    // way is 7.
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 10.0f);  // applied at once
    Step(0.5f);
    EXPECT_NEAR(value, 7.0f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, VectorColourRotationAndIntegerValues) {
    Vec3 pos{0, 0, 0};
    Color color{1, 1, 1, 0};
    Quat rot{1, 0, 0, 0};
    int count = 0;
    Tween::To<Vec3>([&] { return pos; }, [&](const Vec3& v) { pos = v; }, Vec3{2, 4, -6}, 1.0f)
        .SetEase(Ease::Linear);
    Tween::To<Color>([&] { return color; }, [&](const Color& c) { color = c; }, Color{0, 0.5f, 1, 1}, 1.0f)
        .SetEase(Ease::Linear);
    Tween::To<Quat>([&] { return rot; }, [&](const Quat& q) { rot = q; }, QuatFromEuler({0, 90, 0}), 1.0f)
        .SetEase(Ease::Linear);
    Tween::To<int>([&] { return count; }, [&](const int& v) { count = v; }, 10, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(pos.x, 1.0f, 1e-5f);
    EXPECT_NEAR(pos.z, -3.0f, 1e-5f);
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(color.g, 0.75f, 1e-5f);
    EXPECT_NEAR(color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(EulerFromQuat(rot).y, 45.0f, 1e-3f);
    EXPECT_EQ(count, 5);

    // Rotations take the shortest way, even when the end is given with the opposite sign.
    TweenManager::KillAll();
    rot = QuatFromEuler({0, 10, 0});
    // A quaternion and its negation stand for the same rotation. Blending towards the negated one
    // as given would take the long way round; the short way from 10 to 30 degrees passes 20.
    Quat end = -QuatFromEuler({0, 30, 0});
    Tween::To<Quat>([&] { return rot; }, [&](const Quat& q) { rot = q; }, end, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(EulerFromQuat(rot).y, 20.0f, 1e-3f);
}

TEST_F(TweenTest, Utf8PrefixNeverSplitsACharacter) {
    const std::string mixed = "A你好b世";
    EXPECT_EQ(Utf8Length(mixed), 5u);
    EXPECT_EQ(Utf8Length(""), 0u);
    const char* expected[] = {"", "A", "A你", "A你好", "A你好b", "A你好b世", "A你好b世"};
    // Counts characters, not bytes: each Chinese character here takes three bytes. Asking for 6 of
    // the 5 characters returns the whole string.
    for (size_t n = 0; n < 7; ++n) EXPECT_EQ(Utf8Prefix(mixed, n), expected[n]) << n;
    // A stray continuation byte never produces a partial character either.
    EXPECT_EQ(Utf8Prefix("\x80z", 1), "\x80z");
}

TEST_F(TweenTest, TypedTextRevealsWholeCharacters) {
    std::vector<std::string> shown;
    Tween t = Tween::Text("建造空间站", 1.0f, [&](const std::string& s) { shown.push_back(s); })
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { events.push_back("typed"); });
    for (int i = 0; i < 10; ++i) Step(0.1f);
    // Ten updates give only six calls, because the setter runs only when the number of visible
    // characters changes. The first call passes the empty text.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "建", "建造", "建造空", "建造空间", "建造空间站"}));
    EXPECT_EQ(events, std::vector<std::string>{"typed"});

    shown.clear();
    // Completing before the first update goes straight to the full text, without showing the empty
    // one first.
    Tween::Text("好的", 1.0f, [&](const std::string& s) { shown.push_back(s); }).Complete();
    EXPECT_EQ(shown, std::vector<std::string>{"好的"});
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    Tween::DelayedCall(0.3f, [&] { events.push_back("called"); });
    Step(0.1f, 2);
    EXPECT_TRUE(events.empty());
    // Three steps instead of one leave room for rounding in the sum of 0.1s and also show that the
    // call is not repeated.
    Step(0.1f, 3);
    EXPECT_EQ(events, std::vector<std::string>{"called"});
}

TEST_F(TweenTest, ThrowingCallbackKillsOnlyItsTween) {
    TestLogCapture log;
    Tween bad = FloatTo(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("view gone"); });
    float other = 0.0f;
    Tween good = Tween::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1.0f, 1.0f);
    // The exception must be caught inside the update: it is logged and ends its own tween, while
    // the tween created after it still gets its turn in the same step.
    Step(0.1f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_GT(other, 0.0f);
    EXPECT_TRUE(log.OneErrorContaining("view gone"));
}

TEST_F(TweenTest, BadArgumentsGiveAnEmptyTweenThatIgnoresCalls) {
    TestLogCapture log;
    // Without a getter no start value can be read, so creation logs one error and returns an empty
    // handle. The chained calls on it do nothing and add no further errors.
    Tween t = Tween::To<float>(
        nullptr, [](const float&) {}, 1.0f, 1.0f);
    EXPECT_FALSE(t.Valid());
    t.SetDelay(1).OnComplete([] {}).Complete();
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.errors.size(), 1u);

    // Nonsense durations and deltas are treated as zero: the tween ends at once on its end value.
    FloatTo(4.0f, std::nanf("")).SetDelay(-2.0f);
    TweenManager::Update(std::nanf(""), -1.0f);
    EXPECT_EQ(value, 4.0f);
}

// ---- Sequences ----

namespace {

struct SeqFixture : TweenTest {
    // A linear float tween that logs its start and end into `events`.
    Tween Logged(const std::string& name, float* target, float to, float duration) {
        // The getter doubles as the start marker, as a tween reads its start value when it begins
        // to play. The name is captured by value because the argument is gone by the time the
        // callbacks run.
        return Tween::To<float>(
                   [this, name, target] {
                       events.push_back(name + " starts");
                       return *target;
                   },
                   [target](const float& v) { *target = v; }, to, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { events.push_back(name + " ends"); });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }
};

}  // namespace

TEST_F(SeqFixture, TimelineEventsHappenInTimeOrderEvenWithinOneStep) {
    float a = 0, b = 0, c = 0;
    Sequence s = Sequence::Create();
    // Append puts an item at the current end, Join starts it together with the item appended last,
    // and Insert takes an absolute time. PrependInterval moves everything already placed, so it
    // comes last: a then runs from 0.5 to 1.5, "at 0.6" fires at 1.1 and the total is 1.5 + 0.5 =
    // 2.
    s.Append(Logged("a", &a, 1, 1.0f))            // 0 .. 1
        .Join(Logged("b", &b, 1, 0.5f))           // 0 .. 0.5
        .AppendInterval(0.5f)                     // 1 .. 1.5
        .AppendCallback(Mark("callback"))         // 1.5
        .Insert(0.25f, Logged("c", &c, 1, 0.5f))  // 0.25 .. 0.75
        .InsertCallback(0.6f, Mark("at 0.6"))
        .PrependInterval(0.5f);  // everything 0.5 later
    s.OnComplete(Mark("sequence ends"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    // One step longer than the whole timeline. Events must still come in time order, not in the
    // order they were added or one tween after the other.
    Step(5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a starts", "b starts", "c starts", "b ends", "at 0.6",
                                                "c ends", "a ends", "callback", "sequence ends"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(SeqFixture, ValuesFollowTheTimelineStepByStep) {
    float a = 0, c = 0;
    Sequence s = Sequence::Create();
    // The insert at 0 fills the gap before a. c reaches 4 at 0.5, just where a begins, and a gains
    // 2.5 with each step of 0.25 until 1.5.
    s.AppendInterval(0.5f).Append(Logged("a", &a, 10, 1.0f)).Insert(0.0f, Logged("c", &c, 4, 0.5f));
    const float expectedA[] = {0, 0, 2.5f, 5, 7.5f, 10, 10};
    const float expectedC[] = {2, 4, 4, 4, 4, 4, 4};
    for (int i = 0; i < 7; ++i) {
        Step(0.25f);
        EXPECT_NEAR(a, expectedA[i], 1e-4f) << i;
        EXPECT_NEAR(c, expectedC[i], 1e-4f) << i;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SeqFixture, AppendedTweenStartsFromWhereThePreviousOneLeftIt) {
    // A pop: grow to 1.5 in the first half, back to 1 in the second.
    float scale = 1.0f;
    auto scaleTo = [&](float to, float d) {
        return Tween::To<float>([&] { return scale; }, [&](const float& v) { scale = v; }, to, d)
            .SetEase(Ease::Linear);
    };
    Sequence s = Sequence::Create();
    // The second tween must read its start when its turn comes, at 1.5. Read when it is appended,
    // the start would be 1 and the way back would show no movement.
    s.Append(scaleTo(1.5f, 0.1f)).Append(scaleTo(1.0f, 0.1f));
    const float expected[] = {1.25f, 1.5f, 1.25f, 1.0f};
    for (float e : expected) {
        Step(0.05f);
        EXPECT_NEAR(scale, e, 1e-4f);
    }
}

TEST_F(SeqFixture, CompleteRunsTheRestInOrderAndOnCompleteOnce) {
    float a = 0, b = 0;
    Sequence s = Sequence::Create();
    s.Append(Logged("a", &a, 1, 1.0f)).AppendCallback(Mark("land")).Append(Logged("b", &b, 2, 1.0f));
    s.OnComplete(Mark("sequence ends"));
    Step(0.5f);
    // a is half done here. The rest of the timeline runs in order, including the callback and the
    // start of b, and the second call adds nothing.
    s.Complete();
    s.Complete();
    Step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a starts", "a ends", "land", "b starts", "b ends",
                                                "sequence ends"}));
    EXPECT_EQ(b, 2.0f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SeqFixture, KillStopsEverythingSilently) {
    float a = 0, b = 0;
    Tween inner = Logged("b", &b, 2, 1.0f);
    Sequence s = Sequence::Create();
    s.Append(Logged("a", &a, 1, 1.0f)).Join(inner).AppendCallback(Mark("land"));
    s.OnKill(Mark("killed"));
    Step(0.5f);
    // Stops the tweens it contains without their OnComplete and without the pending callback. Only
    // the sequence's own OnKill runs, and a stays at its half-way value.
    s.Kill();
    Step(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a starts", "b starts", "killed"}));
    EXPECT_FALSE(inner.IsActive());
    EXPECT_NEAR(a, 0.5f, 1e-5f);
}

TEST_F(SeqFixture, CallbackKillingItsSequenceStopsTheStepThere) {
    float a = 0;
    Sequence s = Sequence::Create();
    s.AppendCallback([&] {
        events.push_back("first");
        // The step of 5 seconds covers the whole timeline, yet nothing after this callback may
        // run. The sequence must also outlive the dropped handle until the callback has returned.
        s.Kill();
        s = Sequence{};
    });
    s.Append(Logged("a", &a, 1, 1.0f)).AppendCallback(Mark("never"));
    Step(5.0f);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(SeqFixture, LoopsReplayTheTimeline) {
    float a = 0;
    Sequence restart = Sequence::Create();
    restart.Append(Logged("a", &a, 10, 1.0f)).AppendCallback(Mark("end of pass"));
    restart.SetLoops(2);
    // At 1.0 the value is already 0 again, because the end of a pass shows as the start of the
    // next, while the last pass stays on 10.
    const float expectedRestart[] = {5, 0, 5, 10};  // each pass starts again from 0
    for (float e : expectedRestart) {
        Step(0.5f);
        EXPECT_NEAR(a, e, 1e-4f);
    }
    // "a starts" appears once: the start value read in the first pass is reused, so the getter
    // does not run again.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a starts", "a ends", "end of pass", "a ends", "end of pass"}));
    EXPECT_FALSE(restart.IsActive());

    events.clear();
    float b = 0;
    Sequence yoyo = Sequence::Create();
    yoyo.Append(Logged("b", &b, 10, 1.0f)).SetLoops(2, LoopType::Yoyo);
    const float expectedYoyo[] = {5, 10, 5, 0};
    for (float e : expectedYoyo) {
        Step(0.5f);
        EXPECT_NEAR(b, e, 1e-4f);
    }
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SeqFixture, SequenceHasDelayAndOwnsItsTweens) {
    TestLogCapture log;
    float a = 0;
    Tween inner = Logged("a", &a, 1, 1.0f);
    Sequence s = Sequence::Create();
    s.Append(inner).SetDelay(0.5f);
    // Appending takes the tween out of the manager's list. If it stayed there, it would be
    // advanced twice per update.
    EXPECT_EQ(TweenManager::Count(), 1u);  // the sequence only
    inner.Pause();                         // refused: the sequence drives it
    Step(0.25f);
    EXPECT_TRUE(events.empty());
    // Total time is now 1.0, of which 0.5 was delay, so a stands at half of its one second.
    Step(0.75f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Step(0.5f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(a, 1.0f);
}

TEST_F(SeqFixture, EditingIsRefusedOnceStartedAndForTweensAlreadyRunning) {
    TestLogCapture log;
    float a = 0, b = 0;
    Tween running = FloatTo(1.0f, 1.0f);
    Step(0.1f);
    Sequence s = Sequence::Create();
    // A tween that has already been updated has its own start and elapsed time, so it cannot be
    // placed on a timeline and is refused with an error.
    s.Append(running);  // already playing on its own
    EXPECT_EQ(log.errors.size(), 1u);
    s.Append(Logged("a", &a, 1, 1.0f));
    s.Append(s);  // itself
    EXPECT_EQ(log.errors.size(), 2u);
    // The first update starts the sequence, and from then on its timeline is fixed.
    Step(0.1f);
    s.Append(Logged("b", &b, 1, 1.0f));  // the sequence is playing
    EXPECT_EQ(log.errors.size(), 3u);
    // Only "a" was accepted, and refused items leave the length unchanged.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

TEST_F(SeqFixture, NestedSequenceRunsInsideItsParent) {
    float a = 0, b = 0;
    Sequence inner = Sequence::Create();
    inner.Append(Logged("a", &a, 1, 0.5f)).AppendCallback(Mark("inner callback"));
    Sequence outer = Sequence::Create();
    outer.Append(inner).Append(Logged("b", &b, 1, 0.5f)).SetLoops(2);
    // One pass lasts 0.5 + 0.5 = 1 second, so eight steps of 0.25 play both passes. The inner
    // sequence is replayed with its callback, while the "starts" entries appear only in the first
    // pass.
    Step(0.25f, 8);
    EXPECT_EQ(events, (std::vector<std::string>{"a starts", "a ends", "inner callback", "b starts", "b ends",
                                                "a ends", "inner callback", "b ends"}));
    EXPECT_FALSE(outer.IsActive());
}
