/*
 * Checks the two kinds of singleton and the runner that drives routines. A plain singleton is made
 * on first read and dropped by the registry; a scene singleton lives on a game object, so the
 * scene's destruction rules apply to it. The routine cases count loop passes, which shows when a
 * routine starts and when it stops. Each case builds its own TestProcess first, and destroyed
 * objects are only checked once the scene has been flushed or stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "framework/base/Singleton.h"
#include "framework/base/SingletonMonoBehavior.h"
#include "framework/core/CoDelegator.h"
#include "support/TestProcess.h"

namespace {
class Counter : public Singleton<Counter> {
public:
    int value = 0;
};
class Keeper : public SingletonMonoBehavior<Keeper> {};
}  // namespace

TEST(SingletonTest, LazyStableAndResetBetweenCases) {
    TestProcess game;
    Counter& a = Counter::Instance();
    a.value = 7;
    EXPECT_EQ(&Counter::Instance(), &a);
    SingletonRegistry::ResetAllForTests();
    // HasInstance is asked before Instance, because Instance would make a new Counter and hide
    // whether the reset worked.
    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(Counter::Instance().value, 0);
}

TEST(SingletonTest, SceneSingletonIsCreatedNamedAfterItsTypeAndTheFirstWins) {
    TestProcess game;
    engine::Scene& scene = engine::Scene::Current();
    Keeper* k = Keeper::Instance();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->gameObject().name(), "Keeper");
    EXPECT_EQ(Keeper::Instance(), k);

    engine::GameObject* second = scene.CreateObject("Another");
    second->AddComponent<Keeper>();
    EXPECT_TRUE(game.HasLog("has instance destory Keeper"));
    scene.FlushDestroyed();
    // The whole second object goes, not just its extra Keeper component.
    EXPECT_EQ(scene.Find("Another"), nullptr);
    EXPECT_EQ(Keeper::Instance(), k);

    // A destroyed instance is replaced on the next read.
    engine::Ref<Keeper> old(k);
    scene.Destroy(&k->gameObject());
    scene.FlushDestroyed();
    EXPECT_FALSE(old);
    Keeper* fresh = Keeper::Instance();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(fresh->gameObject().name(), "Keeper");
}

TEST(SingletonTest, CoDelegatorRunsAndStopsRoutinesByHandleAndName) {
    TestProcess game;
    int ticks = 0;
    auto loop = [&]() -> engine::Routine {
        while (true) {
            ++ticks;
            co_await engine::NextFrame();
        }
    };
    engine::Routine r = loop();
    CoDelegator::Coroutine(r);
    auto handle = CoDelegator::Coroutine(loop());
    CoDelegator::Coroutine(loop(), "named");
    // Each routine has reached its first co_await before any frame is stepped, so three starts
    // give 3.
    EXPECT_EQ(ticks, 3);
    CoDelegator::StopCoroutineEx(r);
    CoDelegator::StopCoroutineEx(handle);
    CoDelegator::StopCoroutineEx(std::string("named"));
    game.Step(2);
    EXPECT_EQ(ticks, 3);
}

TEST(SingletonTest, ARoutineRunForABehaviourStopsWhenItIsDestroyed) {
    TestProcess game;
    engine::Scene& scene = engine::Scene::Current();
    engine::GameObject* go = scene.CreateObject("Worker");
    Keeper* subject = go->AddComponent<Keeper>();
    int forIt = 0, plain = 0;
    auto loop = [](int* ticks) -> engine::Routine {
        while (true) {
            ++*ticks;
            co_await engine::NextFrame();
        }
    };
    CoDelegator::Coroutine(loop(&forIt), "for", subject);
    CoDelegator::Coroutine(loop(&plain), "plain");
    game.Step();
    // One pass at the start and one in the stepped frame.
    EXPECT_EQ(forIt, 2);
    scene.Destroy(go);
    game.Step(3);
    EXPECT_EQ(forIt, 3) << "stopped with the behaviour it ran for, at the end of that frame";
    EXPECT_EQ(plain, 5) << "the runner's other routines go on";
}
