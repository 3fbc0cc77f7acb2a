/*
 * Walks a figure over a small navigation grid through AstarProxy and checks its speed, arrival,
 * teleport, stop and hold, then checks how FlyPlatformViewProxy finds the parts of a platform by
 * name. The tests give the proxy an order and call Frame, which moves time on by 0.1 s before
 * updating the scene, so a speed of 3 means 0.3 units a frame. The navigation graph is shared by
 * the process, so the fixture builds it before each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameTime.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "flight/AstarProxy.h"
#include "flight/FlyPlatformViewProxy.h"
#include "support/TestProcess.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class AstarProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GridScanSettings s;
        s.width = 10;
        s.depth = 10;
        s.center = {5, 0, 5};
        engine::Navigation::Active().graph().Create(s);
        figure = engine::Scene::Current().CreateObject("Worker");
        figure->transform().SetPosition({1.5f, 0, 1.5f});
        // The agent has to be there before a proxy is built, as the proxy takes its base speed
        // from it.
        figure->AddComponent<engine::PathAgent>()->maxSpeed = 3.0f;  // as the figure's asset sets it
    }
    void TearDown() override { engine::Navigation::Active().Reset(); }
    void Frame() {
        engine::FrameTime::Advance(0.1f);
        engine::Scene::Current().RunUpdate();
    }
    Vec3 Pos() const { return figure->transform().position(); }

    TestProcess game;
    GameObject* figure = nullptr;
};

}  // namespace

TEST_F(AstarProxyTest, UsesTheFiguresAgentAndScalesItsConfiguredSpeed) {
    AstarProxy proxy(figure, 7);
    EXPECT_EQ(proxy.AI.Get(), figure->GetComponent<engine::PathAgent>()) << "the agent already there";
    ASSERT_NE(proxy.seeker.Get(), nullptr) << "a requester added";
    EXPECT_EQ(proxy.InitSpeed, 3.0f);
    proxy.SetSpeed(2);
    // The factor applies to InitSpeed, not to the current speed: 2 gives 6, and 1 then gives 3
    // again, not 6. NaN must not reach the agent.
    EXPECT_EQ(proxy.AI->maxSpeed, 6.0f);
    proxy.SetSpeed(1);
    EXPECT_EQ(proxy.AI->maxSpeed, 3.0f);
    proxy.SetSpeed(NAN);
    EXPECT_EQ(proxy.AI->maxSpeed, 3.0f);

    GameObject* bare = engine::Scene::Current().CreateObject("Bare");
    AstarProxy added(bare, 1);
    EXPECT_NE(bare->GetComponent<engine::PathAgent>(), nullptr);
}

TEST_F(AstarProxyTest, JudgeGoEndIsFalseInTheFrameOfANewDestination) {
    AstarProxy proxy(figure, 1);
    Frame();
    // SetDistance takes a destination point, not a length.
    proxy.SetDistance(Pos());  // already standing there
    EXPECT_EQ(proxy.endPos, Pos());
    EXPECT_FALSE(proxy.JudgeGoEnd());
    Frame();
    EXPECT_TRUE(proxy.JudgeGoEnd());

    proxy.SetDistance({7.5f, 0, 1.5f});
    // The previous arrival must not count for the new destination, or a caller polling in this
    // frame would think the walk done.
    EXPECT_FALSE(proxy.JudgeGoEnd());
    int frames = 0;
    while (!proxy.JudgeGoEnd() && frames < 100) {
        Frame();
        ++frames;
    }
    // After 19 frames 5.7 units are covered and 0.3 remain, still outside the 0.2 margin; the 20th
    // frame closes the gap.
    EXPECT_EQ(frames, 20) << "6 units at 0.3 per frame, arrived within 0.2 of the end";
    Frame();
    EXPECT_NEAR(glm::length(Pos() - Vec3(7.5f, 0, 1.5f)), 0.0f, 1e-4f);
}

TEST_F(AstarProxyTest, TeleportStopAndHold) {
    AstarProxy proxy(figure, 1);
    Frame();
    proxy.SetDistance({8.5f, 0, 8.5f});
    Frame();
    GameObject* spot = engine::Scene::Current().CreateObject("Spot");
    spot->transform().SetPosition({3.5f, 0, 6.5f});
    spot->transform().SetEulerAngles({0, 45, 0});
    proxy.SetTrans(&spot->transform());
    EXPECT_EQ(Pos(), Vec3(3.5f, 0, 6.5f));
    EXPECT_NEAR(glm::length(figure->transform().forward() - spot->transform().forward()), 0.0f, 1e-5f);
    EXPECT_FALSE(proxy.AI->hasPath()) << "the old path is dropped";
    Frame();
    // A further frame must not pull the figure back towards the destination it had before the
    // teleport.
    EXPECT_EQ(Pos(), Vec3(3.5f, 0, 6.5f));

    proxy.SetDistance({8.5f, 0, 8.5f});
    Frame();
    Vec3 walking = Pos();
    proxy.ReSetDistance();
    Frame();
    EXPECT_TRUE(proxy.JudgeGoEnd());
    // The tolerance is far below the 0.3 units of one walking frame, so even a single extra step
    // would fail.
    EXPECT_LT(glm::length(Pos() - walking), 0.02f) << "stopped where it was";

    proxy.Active(false);
    proxy.SetDistance({1.5f, 0, 1.5f});
    Frame();
    Frame();
    EXPECT_LT(glm::length(Pos() - walking), 0.02f) << "held";
    proxy.Active(true);
    Frame();
    // The destination given while held is kept: releasing the agent is enough to set it walking,
    // with no second SetDistance.
    EXPECT_GT(glm::length(Pos() - walking), 0.2f);
}

TEST_F(AstarProxyTest, FlyPlatformFindsItsParts) {
    auto& scene = engine::Scene::Current();
    GameObject* platform = scene.CreateObject("Flying platform(Clone)");
    scene.CreateObject("Astronaut_1", &platform->transform());
    GameObject* mat = scene.CreateObject("Mat", &platform->transform());
    scene.CreateObject("Alloy", &mat->transform());
    FlyPlatformViewProxy proxy(platform);
    EXPECT_EQ(proxy.transform.Get(), &platform->transform());
    EXPECT_EQ(proxy.transPeoplePos->gameObject().name(), "Astronaut_1");
    // The part wanted is the child Alloy, not its parent Mat.
    EXPECT_EQ(proxy.transMatPos->gameObject().name(), "Alloy");
    EXPECT_FALSE(proxy.transTrail) << "missing on this figure";
    EXPECT_TRUE(game.HasLog("Trail"));
}
