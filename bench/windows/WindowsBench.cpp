// The windows' costs in the real game, headless: opening the station window on the second world (44
// parts) with its layout, and one frame of interface work with the main window, the station window's
// queue panel and a build overlay on screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "framework/window/WindowMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/builditem/BuildItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "windows/BuildUIPresenter.h"
#include "windows/MainWindow.h"
#include "windows/SSWindow.h"

namespace {

std::unique_ptr<TestGame> BootOnWorld2() {
    engine::Log::EnableConsole(false);
    auto game = std::make_unique<TestGame>();
    if (!game->Boot({"--lang", "en", "--log-level", "error"}) || !game->StepUntilReady()) return nullptr;
    FactoryMgr::Instance().MoveToNextWorld();
    // Every building of the world offered, so the list holds all 44 parts.
    FactoryMgr::Instance().curFactoryInfo->buildingInfo->SetGrade(99);
    game->StepSeconds(1.0);
    return game;
}

// Closing and opening again, as a player does: rows come from the window's pool after the first time.
void BM_OpenStationWindowWorld2(benchmark::State& state) {
    auto game = BootOnWorld2();
    if (!game) {
        state.SkipWithError("the game did not boot");
        return;
    }
    WindowMgr& wm = WindowMgr::Instance();
    size_t rows = 0;
    for (auto _ : state) {
        wm.OpenWindow<SSWindow>();
        engine::ui::UpdateCanvases();
        state.PauseTiming();
        rows = SSWindow::Instance()->buildingUIViews.size();
        SSWindow::Instance()->DoClose(false);
        engine::ui::UpdateCanvases();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenStationWindowWorld2)->Unit(benchmark::kMillisecond);

// The first opening of the run, which also makes every row and subtitle.
void BM_OpenStationWindowWorld2First(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = BootOnWorld2();
        state.ResumeTiming();
        WindowMgr::Instance().OpenWindow<SSWindow>();
        engine::ui::UpdateCanvases();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStationWindowWorld2First)->Unit(benchmark::kMillisecond)->Iterations(5);

// Window steps, one overlay refresh, the queue slot countdowns, layout and the draw lists.
void BM_UiFrame(benchmark::State& state) {
    auto game = BootOnWorld2();
    if (!game) {
        state.SkipWithError("the game did not boot");
        return;
    }
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    BuildingItemData* part = nullptr;
    for (BuildingItemData* p : world->buildingInfo->BuildingItemDataList)
        if (p->IsCanBuild()) part = p;
    if (!part || !part->StartBuild()) {
        state.SkipWithError("nothing to build");
        return;
    }
    world->GetBuildData();
    world->buildingInfo->AddScheduleQueue();
    WindowMgr::Instance().OpenWindow<SSWindow>();
    game->StepSeconds(1.0);
    BuildUIPresenter overlay;
    overlay.SetData(part->BuildItemData.get(),
                    {[] { return engine::Vec3(0, 2, 0); }, [] { return engine::Vec3(0); }});
    MainWindow* main = MainWindow::Instance();
    SSWindow* ss = SSWindow::Instance();
    auto& slots = world->buildingInfo->ListScheduleQueueInfo;
    std::vector<engine::ui::CanvasDraw> draws;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        main->Step(dt);
        ss->Step(dt);
        for (auto& slot : slots)
            if (slot->TimeCallBack) slot->TimeCallBack();
        overlay.RefreshCurrency();
        engine::ui::UpdateCanvases();
        draws.clear();
        engine::ui::CollectDrawLists(draws);
        benchmark::DoNotOptimize(draws.data());
    }
    state.counters["shown"] = overlay.IsShown();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
