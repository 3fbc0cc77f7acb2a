/*
 * Checks the life of pooled objects: cloned from a template when none is free, switched off when
 * recycled, and handed out again on the next request for the same template. The prefab files are
 * written by the test itself. Reuse is told from creation by comparing pointers and the scene's
 * object count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Scene.h"
#include "framework/util/ObjectPool.h"
#include "support/TestProcess.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {
class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(game.dataDir()) / "assets";
        fs::create_directories(dir / "Prefab/Fx");
        // The template sits at 5, 5, 5, so a clone found at zero proves that the pool reset its
        // position.
        std::ofstream(dir / "Prefab/Crate.prefab.json")
            << R"({"name": "Crate", "transform": {"p": [5, 5, 5]}})";
        std::ofstream(dir / "Prefab/Fx/Spark.prefab.json") << R"({"name": "Spark"})";
        engine::AssetStore::SetRoot(dir.string());
        ObjectPool::Instance().Init();
        parent = &engine::Scene::Current().CreateObject("Parent")->transform();
        // The offset of 100 makes local and world placement differ, so a test can tell which of
        // them the pool kept.
        parent->SetLocalPosition({100, 0, 0});
    }
    TestProcess game;
    fs::path dir;
    engine::Transform* parent = nullptr;
};
}  // namespace

TEST_F(ObjectPoolTest, CreatesOnceLoadsTemplateOnceAndReusesWhatWasRecycled) {
    ObjectPool& pool = ObjectPool::Instance();
    GameObject* a = pool.GetGO(std::nullopt, "Crate", parent, true);
    GameObject* b = pool.GetGO(std::nullopt, "Crate", parent, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    EXPECT_EQ(b->name(), "Crate(Clone)");
    // GODic counts templates, not clones, so two crates still leave one entry.
    EXPECT_EQ(pool.GODic.size(), 1u);
    EXPECT_EQ(a->transform().localPosition(), Vec3(0)) << "reset position";

    // Moved away first, so that the zero found after reuse must come from a reset.
    a->transform().SetLocalPosition({1, 2, 3});
    pool.Recycle(a, true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), pool.poolTrans.Get());
    // Counted while the crate is parked, so the next request has to leave the number unchanged.
    size_t objects = engine::Scene::Current().ObjectCount();

    GameObject* again = pool.GetGO(std::nullopt, "Crate", parent, true);
    EXPECT_EQ(again, a);
    EXPECT_EQ(engine::Scene::Current().ObjectCount(), objects) << "nothing created";
    EXPECT_EQ(again->transform().parent(), parent);
    EXPECT_EQ(again->transform().localPosition(), Vec3(0));
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(ObjectPoolTest, KeepsPlacementWhenAskedAndParksInPlace) {
    ObjectPool& pool = ObjectPool::Instance();
    // The first argument is the folder below Prefab. No parent is given, so the object starts
    // under the pool's own transform, and false asks for its placement to be left alone.
    GameObject* a = pool.Get(std::string("Fx"), "Spark", false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->transform().parent(), pool.poolTrans.Get());
    a->transform().SetLocalPosition({7, 0, 0});
    a->transform().SetParent(parent);
    pool.Recycle(a, false);
    EXPECT_EQ(a->transform().parent(), parent) << "left where it was";
    EXPECT_FALSE(a->activeSelf());
    GameObject* b = pool.Get(std::string("Fx"), "Spark", false);
    EXPECT_EQ(b, a);
    // Changing parents while keeping the local position instead would have shifted it by the
    // parent's 100.
    EXPECT_NEAR(b->transform().position().x, 7.0f, 1e-4) << "world placement kept";
}

TEST_F(ObjectPoolTest, MissingTemplatesDoubleRecyclesAndDeadObjectsAreHandled) {
    ObjectPool& pool = ObjectPool::Instance();
    EXPECT_EQ(pool.GetGO(std::nullopt, "Nope", parent, true), nullptr);
    EXPECT_TRUE(game.HasLog("Failed Load_Prefab from Prefab/Nope"));

    GameObject* a = pool.GetGO(std::nullopt, "Crate", parent, true);
    pool.Recycle(a, true);
    // The second recycle must not store the crate again, or both requests below would get the same
    // object.
    pool.Recycle(a, true);
    EXPECT_TRUE(game.HasLog("recycled twice"));
    GameObject* first = pool.GetGO(std::nullopt, "Crate", parent, true);
    GameObject* second = pool.GetGO(std::nullopt, "Crate", parent, true);
    EXPECT_NE(first, second) << "one object never goes to two callers";

    pool.Recycle(second, true);
    // The pool still knows this object when it dies, so the next request has to pass over it and
    // hand out a live one.
    engine::Scene::Current().DestroyImmediate(second);
    GameObject* third = pool.GetGO(std::nullopt, "Crate", parent, true);
    ASSERT_TRUE(third);
    // A pointer that is not null does not prove this alone, as it could still lead to the
    // destroyed object.
    EXPECT_TRUE(third->IsAlive());
}
