// The world views of world 1 fully built: one frame of their logic (lifts and machines cycling), and the
// creation of the world's view when it is first shown. Runs on the shipped assets.

#include <benchmark/benchmark.h>

#include <chrono>

#include "framework/core/LaunchSteps.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/MachineStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "world/FactoryViewMgr.h"
#include "world/MachineView.h"

namespace {

// Every part finished, every facility built once; then quits, keeping the save.
void BuildEverything(TestGame& game) {
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    world->buildingInfo->UnLockAll();
    for (FacilityData* f : world->facilityInfo->FacilityDataList)
        if (f->Level() == 0) f->BuildAll();
    game.Quit();
}

// Machines always have raw material in; lift racks are emptied as soon as they fill.
void KeepBusy() {
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view) return;
    for (auto& [type, v] : view->facilityViewCtrl->ViewDic) {
        if (auto* m = dynamic_cast<MachineView*>(v.Get())) {
            if (m->machineStorageData->TempStorage < 4) m->AddMaterial(4);
            if (m->machineStorageData->Storage() >= m->machineStorageData->maxNum)
                m->machineStorageData->SetStorage(0);
        } else if (auto* s = dynamic_cast<FacilityStorageData*>(v->facilityData);
                   s && s->Storage() >= s->maxNum) {
            s->SetStorage(0);
        }
    }
}

}  // namespace

static void BM_WorldViewsFrame(benchmark::State& state) {
    TestGame game;
    BuildEverything(game);
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    for (FacilityType t :
         {FacilityType::PressingMachine, FacilityType::PunchingMachine, FacilityType::FortifyMachine,
          FacilityType::PackagingMachine, FacilityType::UpdaterMachine})
        FactoryViewMgr::Instance().currentFactoryView->facilityViewCtrl->GetView(t);
    game.Step(120);
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        KeepBusy();
        game.Step(1);  // the rest of the frame: flights, animators, particles
        state.ResumeTiming();
        mgr.Update();
    }
    state.counters["views"] = static_cast<double>(mgr.currentFactoryView->facilityViewCtrl->ViewDic.size() +
                                                  mgr.currentFactoryView->buildingViewCtrl->ViewDic.size());
}
BENCHMARK(BM_WorldViewsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_WorldCreationOnFirstShow(benchmark::State& state) {
    TestGame game;
    BuildEverything(game);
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
