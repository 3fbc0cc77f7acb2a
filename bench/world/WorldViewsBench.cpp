// The world views of world 1 fully built: one frame of their logic (lifts and machines cycling), and the
// creation of the world's view when it is first shown. Runs on the shipped assets.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BusyWorld.h"
#include "framework/core/LaunchSteps.h"
#include "support/TestGame.h"
#include "world/FactoryViewMgr.h"

static void BM_WorldViewsFrame(benchmark::State& state) {
    TestGame game;
    bench::BuildEverything(game);
    bench::BootBusy(game);
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        bench::KeepBusy();
        state.ResumeTiming();
        // The whole frame: the manager's update and what the views set going (flights, tweens, animators,
        // particles, the interface that follows them).
        game.Step(1);
    }
    state.counters["views"] = static_cast<double>(mgr.currentFactoryView->facilityViewCtrl->ViewDic.size() +
                                                  mgr.currentFactoryView->buildingViewCtrl->ViewDic.size());
}
BENCHMARK(BM_WorldViewsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_WorldCreationOnFirstShow(benchmark::State& state) {
    TestGame game;
    bench::BuildEverything(game);
    double seconds = 0.0;
    game.SetWiring([&seconds] {
        LaunchSteps::AddStartup(StartupRow::FactoryView, 0, "FactoryViewMgr.Init (timed)", [&seconds] {
            auto t0 = std::chrono::steady_clock::now();
            FactoryViewMgr::Instance().Init();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        });
    });
    for (auto _ : state) {
        game.Boot({"--log-level", "error"});
        game.StepUntilReady();
        state.SetIterationTime(seconds);
        game.Quit();
    }
}
BENCHMARK(BM_WorldCreationOnFirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
