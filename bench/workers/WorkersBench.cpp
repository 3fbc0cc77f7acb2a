// Workers in the headless game: a whole frame of world 1 with twenty busy workers, a frame in which all
// twenty ask for new paths on world 2, and how much faster than real time the game builds world 1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "workers/WorkerMgr.h"

namespace {

FactoryInfo* World() { return FactoryMgr::Instance().curFactoryInfo; }

void Crew(int n) {
    WorkerMgr& mgr = WorkerMgr::Instance();
    while (mgr.GetCanUseViewCount() < n) {
        float x = 0.5f * static_cast<float>(mgr.itemViewList.size()) - 2.0f;
        mgr.CreateWorker("Astronaut_1", {x, 0.0f, -2.4f}, false);
    }
}

IBuildData* gBig = nullptr;  // the build kept from running out of work

// Twenty times the cost, so that one build keeps a crew of twenty carrying.
bool Big(IBuildData* d, bool started) {
    if (!started) return false;
    for (auto& [m, c] : d->GetBuildItem()->BuildDataDic) {
        c->CostCount *= 20;
        c->SetLeftCount();
    }
    gBig = d;
    return true;
}

// The big build never runs short of units to fetch: without this the crew thins out as its last units
// are claimed, and most frames would have far fewer than twenty at work.
void TopUp() {
    if (!gBig || gBig->GetBuildItem()->State() != BuildingState::Building) return;
    for (auto& [m, c] : gBig->GetBuildItem()->BuildDataDic)
        if (c->CostCount > 0 && c->TaskLeftCount < 40) {
            c->CostCount += 40;
            c->SetLeftCount();
        }
}

// Raw stores full, and something queued that can be built: the crew always has work.
void KeepBusy(bool big = false) {
    if (big) TopUp();
    for (auto& [type, store] : World()->facilityInfo->DicCurrencyData)
        if (store->Storage() < 60 && (type == EnumCurrencyType::Alloy || type == EnumCurrencyType::Chip ||
                                      type == EnumCurrencyType::EnergyBar))
            store->SetStorage(120);
    BuildingInfo* parts = World()->buildingInfo.get();
    if (parts->GetScheduleNum() + World()->facilityInfo->GetScheduleNum() > 1) return;
    for (FacilityData* f : World()->facilityInfo->FacilityDataList)
        if (World()->facilityInfo->IsCanBuild(f) && f->StartBuild()) {
            if (big) Big(f, true);
            return;
        }
    for (int i = 1; i < 200; ++i)
        if (BuildingItemData* p = parts->GetBuildingDataByID(i);
            p && parts->IsCanBuild(p) && p->StartBuild()) {
            if (big) Big(p, true);
            return;
        }
}

int Busy() {
    int n = 0;
    for (auto& w : WorkerMgr::Instance().itemViewList)
        if (w->State == ItemState::InUse && w->TopState() != WorkerState::Idle) ++n;
    return n;
}

}  // namespace

// One whole frame of the game's logic (model, views, workers, flights, paths) with twenty workers at work.
static void BM_World1TwentyWorkersFrame(benchmark::State& state) {
    gBig = nullptr;  // a build of an earlier game
    TestGame game(1'800'000'000.0, 1.0f / 60.0f);
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    Crew(20);
    for (int i = 0; i < 600; ++i) {
        KeepBusy(true);
        game.Step(1);
    }
    long busy = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepBusy(true);
        state.ResumeTiming();
        game.Step(1);
        state.PauseTiming();
        busy += Busy();
        ++frames;
        state.ResumeTiming();
    }
    state.counters["busy_workers"] = static_cast<double>(busy) / static_cast<double>(frames);
}
BENCHMARK(BM_World1TwentyWorkersFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Twenty workers on world 2 all asked to walk somewhere new in one frame (as after a finished build):
// the frame that serves the requests, with the path budget, and the frames that follow until all are served.
static void BM_World2TwentyReplanFrame(benchmark::State& state) {
    TestGame game(1'800'000'000.0, 1.0f / 60.0f);
    game.Boot({"--log-level", "error", "--world", "2"});
    game.StepUntilReady();
    Crew(20);
    game.Step(600);
    const int budget = AstarProxy::maxPathsPerFrame;
    AstarProxy::maxPathsPerFrame = static_cast<int>(state.range(0));
    WorkerMgr& mgr = WorkerMgr::Instance();
    const engine::Vec3 far[2] = {{-12.5f, 0.0f, 22.0f}, {12.5f, 0.0f, -24.0f}};
    int k = 0;
    double worst = 0.0;
    for (auto _ : state) {
        // The requests are part of the frame that makes them.
        k ^= 1;
        auto t0 = std::chrono::steady_clock::now();
        for (auto& w : mgr.itemViewList) w->astarProxy->SetDistance(far[k]);
        game.Step(1);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        state.PauseTiming();
        while (AstarProxy::QueuedCount() > 0) {
            auto t1 = std::chrono::steady_clock::now();
            game.Step(1);
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
        }
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["paths_per_frame"] = AstarProxy::maxPathsPerFrame;
    AstarProxy::maxPathsPerFrame = budget;
}
// 6: the game's budget; 20: every request in the frame it was made, for comparison.
BENCHMARK(BM_World2TwentyReplanFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(6)->Arg(20);

// Headless at a fixed step of 1/range(0) s, rendering off: game seconds per wall-clock second while the
// workers build world 1.
static void BM_World1FastForward(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TestGame game(1'800'000'000.0, 1.0f / static_cast<float>(rate));
        game.Boot({"--log-level", "error"});
        game.StepUntilReady();
        Crew(4);
        auto t0 = std::chrono::steady_clock::now();
        const int frames = rate * 600;  // ten minutes of play
        for (int i = 0; i < frames; ++i) {
            if (i % rate == 0) KeepBusy();
            game.Step(1);
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["x_real_time"] = (frames / static_cast<double>(rate)) / wall;
        int done = 0;
        for (int i = 1; i < 200; ++i)
            if (BuildingItemData* p = World()->buildingInfo->GetBuildingDataByID(i);
                p && p->BuildItemData->State() == BuildingState::BuildOver)
                ++done;
        state.counters["parts_built"] = done;
    }
}
BENCHMARK(BM_World1FastForward)->Arg(30)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1);
