/*
 * Checks particle counts by stepping one system by hand, and trail ageing by advancing the frame
 * clock and calling RenderModule::Animate. The clock and the scene are shared between tests, so
 * they are put back at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameTime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

TEST(ParticleTest, EmitsAtItsRateAgesOutAndStops) {
    auto* go = Scene::Current().CreateObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rate = 10;
    ps->lifetime = 1.0f;
    ps->burst = 5;
    ps->playOnAwake = false;
    ps->startSize = 1;
    ps->endSize = 0;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);
    // Half a second at 10 per second adds 5 to the burst of 5, and nothing has reached its 1 s
    // lifetime yet.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_LT(ps->SizeOf(ps->particles()[0]), 1.0f);
    ps->Stop();
    ps->Simulate(2.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->maxParticles = 3;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 3);
    Scene::Current().Clear();
}

TEST(ParticleTest, TheAnimationStepRunsOncePerFrame) {
    FrameTime::Reset();
    auto* go = Scene::Current().CreateObject("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 0.5f;
    FrameTime::Advance(0.1f);
    RenderModule::Animate();
    for (int i = 1; i <= 4; ++i) {
        go->transform().SetPosition(Vec3(i, 0, 0));
        FrameTime::Advance(0.1f);
        RenderModule::Animate();
        RenderModule::Animate();  // a second call in the same frame does nothing
    }
    ASSERT_EQ(trail->points().size(), 5u);
    // The first point aged in four steps of 0.1 s; counting the repeated calls would double that.
    EXPECT_NEAR(trail->points().front().age, 0.4f, 1e-4);
    // Ten steps of 0.2 s make 2 s, well past the trail's 1 s.
    for (int i = 0; i < 10; ++i) {
        FrameTime::Advance(0.2f);
        RenderModule::Animate();
    }
    EXPECT_EQ(trail->points().size(), 1u);  // only the head at the resting object
    Scene::Current().Clear();
    FrameTime::Reset();
}
