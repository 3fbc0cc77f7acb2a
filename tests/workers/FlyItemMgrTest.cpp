/*
 * Sends pooled figures on tweened flights through FlyItemMgr and checks where they land, how often
 * the completion runs and when the figure goes back to the pool. Nothing moves until Frames steps
 * the tween manager by hand, or a test completes or kills the sequence itself. Flying finds a
 * figure in the air and Parked counts those waiting in the pool, so together they show who holds a
 * figure at a given moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "flight/FlyItemMgr.h"
#include "framework/tools/EMath.h"
#include "framework/util/ObjectPool.h"
#include "support/TestProcess.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Sequence;
using engine::Transform;
using engine::Vec3;

namespace {

class FlyItemMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path dir = fs::path(game.dataDir()) / "assets";
        fs::create_directories(dir / "Prefab/World_1/Mat");
        // A prefab with just a name is enough, since the tests look at transforms and active
        // state. Its folder and file name match the path and name passed to FlyThing.
        std::ofstream(dir / "Prefab/World_1/Mat/Alloy_w1.prefab.json") << R"({"name": "Alloy_w1"})";
        engine::AssetStore::SetRoot(dir.string());
        ObjectPool::Instance().Init();
        engine::Scene& scene = engine::Scene::Current();
        start = &scene.CreateObject("Hand")->transform();
        end = &scene.CreateObject("Build")->transform();
        // Both ends are at height 1, so extra height in mid-flight comes from the arc.
        start->SetPosition({0, 1, 0});
        end->SetPosition({4, 1, 0});
        end->SetEulerAngles({0, 90, 0});
    }
    static void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) engine::TweenManager::Update(dt, dt);
    }
    // The figure in the air (the pool names what it hands out "<name>(Clone)").
    static GameObject* Flying() {
        // Looks only at direct children of root objects and skips inactive ones, which is how
        // parked figures are told from flying ones. With several in the air it returns the first
        // found.
        for (GameObject* root : engine::Scene::Current().roots())
            for (Transform* t : root->transform().children())
                if (t->gameObject().name() == "Alloy_w1(Clone)" && t->gameObject().activeSelf())
                    return &t->gameObject();
        return nullptr;
    }
    static size_t Parked() { return ObjectPool::Instance().poolDic["Alloy_w1(Clone)"].size(); }

    TestProcess game;
    Transform* start = nullptr;
    Transform* end = nullptr;
};

}  // namespace

TEST_F(FlyItemMgrTest, FlightToAMovingTransformLandsOnItsFinalPosition) {
    int landed = 0;
    Vec3 landedAt(0), targetAtLanding(0);
    Sequence seq = FlyItemMgr::Instance().FlyThing(
        start, end, 0.3f, "Alloy_w1", "World_1/Mat",
        [&](Sequence s) {
            ++landed;
            // The figure must still be active here: were it recycled before the completion ran,
            // Flying would return null.
            landedAt = Flying()->transform().position();
            targetAtLanding = end->position();
            EXPECT_TRUE(s == seq) << "the completion gets the flight's own sequence";
        },
        1.2f);
    GameObject* figure = Flying();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->transform().position(), start->position());

    Frames(3);  // half way, while the target turns away
    Vec3 mid = figure->transform().position();
    EXPECT_GT(mid.y, 1.5f) << "on the arc, above the straight line";
    // The target keeps moving until the very frame of landing.
    for (int i = 0; i < 6 && !landed; ++i) {
        // The target moves before the tween step, so landing on it requires reading its position
        // anew in that step; the position at launch would miss.
        end->SetPosition(end->position() + Vec3(0, 0.1f, 0.5f));
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(landed, 1);
    EXPECT_GT(targetAtLanding.z, 1.0f) << "the target did move";
    EXPECT_NEAR(glm::length(landedAt - targetAtLanding), 0.0f, 1e-5f);
    EXPECT_FALSE(figure->activeSelf()) << "back in the pool";
    EXPECT_EQ(Parked(), 1u);
    float angle = glm::degrees(glm::angle(figure->transform().rotation() * glm::inverse(end->rotation())));
    // A quaternion and its negative are the same rotation, so a match can read as nearly 0 or
    // nearly 360 degrees. Adding 1 before the modulo brings both into 0 to 2: 359.5 becomes 0.5,
    // and 0.5 becomes 1.5.
    EXPECT_LT(std::fmod(angle + 1.0f, 360.0f), 2.0f) << "turned to the end rotation";
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(FlyItemMgrTest, CompletingAtOnceLandsCreditsAndRecyclesInTheSameCall) {
    std::vector<std::string> events;
    Sequence seq = FlyItemMgr::Instance().FlyThing(
        Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(2, 0, 2), Vec3(0, 180, 0), 0.3f, "Alloy_w1", "World_1/Mat",
        [&](Sequence) { events.push_back(Flying() ? "landed while shown" : "landed unseen"); }, 1.2f);
    GameObject* figure = Flying();
    ASSERT_NE(figure, nullptr);
    Frames(1);
    // Complete has to move the figure to its end, run the completion and recycle the figure before
    // it returns; no frame is stepped before the checks.
    seq.Complete();
    EXPECT_EQ(events, std::vector<std::string>{"landed while shown"});
    EXPECT_NEAR(glm::length(figure->transform().position() - Vec3(2, 0, 2)), 0.0f, 1e-5f);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_EQ(Parked(), 1u);
    seq.Complete();
    Frames(10);
    EXPECT_EQ(events.size(), 1u) << "the completion runs once";
}

TEST_F(FlyItemMgrTest, SeveralFlightsInTheAirUseTheirOwnFiguresAndAKilledOneIsRecycled) {
    int landed = 0;
    auto fly = [&] {
        return FlyItemMgr::Instance().FlyThing(
            start, end, 0.2f, "Alloy_w1", "World_1/Mat", [&](Sequence) { ++landed; }, 1.2f);
    };
    Sequence a = fly(), b = fly(), c = fly();
    Frames(1);
    c.Kill();
    // Checked before the next frame, so the kill itself must recycle the figure.
    EXPECT_EQ(Parked(), 1u) << "a killed flight gives its figure back without crediting";
    Frames(10);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(Parked(), 3u);
    Sequence again = fly();
    EXPECT_EQ(Parked(), 2u) << "the next flight reuses a parked figure";
    // Finished here because its completion refers to the local landed, which must still exist when
    // it runs.
    again.Complete();
}

// A unit's completion must run even when nothing can be shown, or whatever waits for it would
// never be credited.
TEST_F(FlyItemMgrTest, MissingFigureOrEndsStillCreditTheUnit) {
    int landed = 0;
    Sequence seq = FlyItemMgr::Instance().FlyThing(
        start, end, 0.3f, "Nope_w1", "World_1/Mat", [&](Sequence) { ++landed; }, 1.2f);
    Frames(10);
    EXPECT_EQ(landed, 1);
    FlyItemMgr::Instance().FlyThing(
        nullptr, end, 0.3f, "Alloy_w1", "World_1/Mat", [&](Sequence) { ++landed; }, 1.2f);
    // No frames are stepped for the null start or the NaN position, so both must run the
    // completion inside FlyThing.
    EXPECT_EQ(landed, 2) << "no start: lands at once";
    FlyItemMgr::Instance().FlyThing(
        Vec3(NAN), Vec3(0), Vec3(1), Vec3(0), 0.3f, "Alloy_w1", "World_1/Mat", [&](Sequence) { ++landed; },
        1.2f);
    EXPECT_EQ(landed, 3);
    EXPECT_TRUE(game.HasLog("Nope_w1"));
}
