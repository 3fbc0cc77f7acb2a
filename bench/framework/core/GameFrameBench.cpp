// An idle frame of the running game, and a pooled object taken and given back.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Scene.h"
#include "framework/util/ObjectPool.h"
#include "support/TestGame.h"

// Booting and waiting until the game is ready happen before the loop, so only single steps without
// input are timed.
static void BM_IdleFrame(benchmark::State& state) {
    TestGame game;
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    for (auto _ : state) game.Step(1);
}
BENCHMARK(BM_IdleFrame);

static void BM_PoolGetRecycle(benchmark::State& state) {
    TestGame game;
    auto dir = std::filesystem::path(game.dataDir()) / "assets";
    std::filesystem::create_directories(dir / "Prefab");
    // The temporary stream closes at the end of the statement, so the prefab is complete on disk
    // before the pool asks for it.
    std::ofstream(dir / "Prefab/Crate.prefab.json") << R"({"name": "Crate", "children": [{"name": "Lid"}]})";
    engine::AssetStore::SetRoot(dir.string());
    ObjectPool& pool = ObjectPool::Instance();
    pool.Init();
    engine::Transform* parent = &engine::Scene::Current().CreateObject("Parent")->transform();
    // One round trip before timing loads the prefab and creates the object; the loop then takes
    // and returns a pooled one.
    pool.Recycle(pool.GetGO(std::nullopt, "Crate", parent, true), true);
    for (auto _ : state) {
        engine::GameObject* go = pool.GetGO(std::nullopt, "Crate", parent, true);
        benchmark::DoNotOptimize(go);
        pool.Recycle(go, true);
    }
}
BENCHMARK(BM_PoolGetRecycle);
