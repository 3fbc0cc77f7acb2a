/*
 * Drives one walking agent over a 10 by 6 grid frame by frame and checks its position and what it
 * reports about its path. The fixture puts the grid into the active Navigation and the agent into
 * the current scene, both shared with other tests, so TearDown empties them again. Frame() moves
 * time on by 0.1 s and then runs the update phase. SetDestination has the path at once, but it
 * counts as pending until the next frame, so Arrived() combines three of the agent's answers.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameTime.h"
#include "engine/core/TestLogCapture.h"
#include "engine/nav/NavTestSupport.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/Seeker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class PathAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameTime::Reset();
        BuildGrid(Navigation::Active().graph(),
                  {"..........", "..........", "..........", "....#.....", "....#.....", ".........."});
        GameObject* go = Scene::Current().CreateObject("Walker");
        go->transform().SetPosition({0.5f, 0, 0.5f});
        agent = go->AddComponent<PathAgent>();
        // With frames of 0.1 s this makes 0.2 units a frame, the step the tests below count with.
        agent->maxSpeed = 2.0f;
    }
    void TearDown() override {
        Scene::Current().Clear();
        Navigation::Active().Reset();
        FrameTime::Reset();
    }
    // One frame of 0.1 s: the agent's update phase.
    void Frame() {
        // Time has to move first, so that the updates run with the new step.
        FrameTime::Advance(0.1f);
        Scene::Current().RunUpdate();
    }
    // What the worker code asks before it trusts an arrival.
    bool Arrived() const { return !agent->pathPending() && agent->hasPath() && agent->reachedEndOfPath(); }
    Vec3 Pos() const { return agent->transform().position(); }

    PathAgent* agent = nullptr;
};

}  // namespace

TEST_F(PathAgentTest, WalksToItsDestinationAndReportsFrameByFrame) {
    Frame();  // Start() out of the way
    agent->SetDestination({4.5f, 0, 0.5f});
    EXPECT_TRUE(agent->pathPending()) << "the frame the destination was set";
    EXPECT_FALSE(Arrived());

    int arrivedAt = -1;
    // Runs past the arrival on purpose: arrival is reported a little early, and the agent must
    // still walk the rest to the exact point.
    for (int frame = 1; frame <= 25; ++frame) {
        Frame();
        EXPECT_FALSE(agent->pathPending()) << frame;
        EXPECT_TRUE(agent->hasPath()) << frame;
        if (Arrived() && arrivedAt < 0) arrivedAt = frame;
        // After 18 frames 3.6 of the 4 units are done and 0.4 remain. After 19 the remaining 0.2
        // sits right on the arrival margin, so rounding may put the arrival at frame 19 or 20.
        if (frame < 19) {
            EXPECT_FALSE(Arrived()) << "still " << agent->remainingDistance() << " to go at " << frame;
        }
    }
    // 4 units at 0.2 per frame; arrival counts from 0.2 before the end.
    EXPECT_GE(arrivedAt, 19);
    EXPECT_LE(arrivedAt, 20);
    EXPECT_NEAR(glm::length(Pos() - Vec3(4.5f, 0, 0.5f)), 0.0f, 1e-5f) << "walks all the way";
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_NEAR(glm::length(agent->transform().forward() - Vec3(1, 0, 0)), 0.0f, 1e-4f) << "faces its way";
}

TEST_F(PathAgentTest, NewDestinationIsPendingForOneFrameEvenWhenStandingOnIt) {
    Frame();
    // There is nothing to walk here, yet the arrival may not show before a frame has passed; code
    // that polls would otherwise take an old arrival for the new one.
    agent->SetDestination(Pos());
    EXPECT_FALSE(Arrived());
    Frame();
    EXPECT_TRUE(Arrived());

    // A second destination after arriving: not arrived in that frame, whatever the old path said.
    agent->SetDestination({2.5f, 0, 0.5f});
    EXPECT_FALSE(Arrived());
    Frame();
    EXPECT_FALSE(Arrived());
}

TEST_F(PathAgentTest, WalksAroundObstaclesAtItsSpeed) {
    Frame();
    agent->transform().SetPosition({2.5f, 0, 3.5f});
    agent->SetDestination({6.5f, 0, 3.5f});
    // Read before the first frame, so the path must already be there when SetDestination returns.
    float length = agent->path().length;
    EXPECT_GT(length, 4.0f) << "the block at x 4 is in the way";
    int frames = 0;
    float walked = 0;
    Vec3 last = Pos();
    // The limit of 100 frames ends the loop if the agent gets stuck; the check after it then
    // fails.
    while (!Arrived() && frames < 100) {
        Frame();
        ++frames;
        float step = glm::length(Pos() - last);
        EXPECT_LE(step, 0.2f + 1e-5f) << "no faster than its speed";
        walked += step;
        last = Pos();
        const GridGraph& g = Navigation::Active().graph();
        Vec2 c = g.GridCoords(Pos());
        EXPECT_TRUE(g.node(g.Index(int(c.x), int(c.y))).walkable) << "never inside the block";
    }
    EXPECT_LT(frames, 100);
    // Frames that turn a corner are measured as chords, a little shorter than the path.
    EXPECT_NEAR(walked + agent->remainingDistance(), length, 0.05f);
}

TEST_F(PathAgentTest, TeleportDropsThePathAndCanMoveHoldsTheAgent) {
    Frame();
    agent->SetDestination({8.5f, 0, 0.5f});
    Frame();
    agent->Teleport({1.5f, 0, 4.5f});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_FALSE(agent->reachedEndOfPath());
    EXPECT_EQ(Pos(), Vec3(1.5f, 0, 4.5f));
    Frame();
    EXPECT_EQ(Pos(), Vec3(1.5f, 0, 4.5f)) << "no path, no walk";

    // Holding the agent stops its walk but not its path: the path still becomes ready, and the
    // agent sets off once canMove is true, without a new destination.
    agent->canMove = false;
    agent->SetDestination({5.5f, 0, 5.5f});
    Frame();
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(Pos(), Vec3(1.5f, 0, 4.5f));
    agent->canMove = true;
    Frame();
    EXPECT_NE(Pos(), Vec3(1.5f, 0, 4.5f));
}

TEST_F(PathAgentTest, BadRequestsAreLoggedAndLeaveTheAgentStill) {
    TestLogCapture log;
    Frame();
    agent->SetDestination({NAN, 0, 0});
    agent->Teleport({INFINITY, 0, 0});
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(Pos(), Vec3(0.5f, 0, 0.5f));

    Navigation::Active().graph().Clear();
    log.errors.clear();
    agent->SetDestination({3, 0, 3});
    Frame();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->reachedEndOfPath());
    // One error for the request itself; the frame that follows must not add another.
    EXPECT_EQ(log.errors.size(), 1u);

    // A seeker that may not cross tag 0 finds no way on a tag-0 floor.
    BuildGrid(Navigation::Active().graph(), {".....", "....."});
    // Clears bit 0, the tag of the whole new floor. The agent has to take the mask from the Seeker
    // on its own object, though that was added later.
    agent->gameObject().AddComponent<Seeker>()->traversableTags = ~1u;
    agent->SetDestination({3.5f, 0, 1.5f});
    EXPECT_FALSE(agent->hasPath());
}
