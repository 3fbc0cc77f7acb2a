// The windows' costs in the real game, headless: opening the station window on the second world (44
// parts) with its layout, the first time in a process and again, and one frame of interface work with
// the main window, the station window's queue panel and a build overlay on screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ShapeCache.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "framework/msg/Send.h"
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
    // Every building of the next world offered, so its list holds all 44 parts.
    FactoryInfo* next = FactoryMgr::Instance().GetNextFactory();
    if (!next) return nullptr;
    next->buildingInfo->SetGrade(99);
    // The move a player makes from the next-world window: the world views change and the HUD reopens.
    Send::SendMsg(SendType::NextWorld);
    game->StepSeconds(1.0);
    if (FactoryMgr::Instance().curFactoryInfo != next) return nullptr;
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

// The first opening in a process: fonts, glyph atlas and kept shapes start empty before the boot, as
// they do when the game starts; the boot and the world move fill them as far as the player's would.
// Argument: 1 with the shape cache, 0 without (every text shaped afresh).
void BM_OpenStationWindowWorld2First(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    engine::ui::ShapeCache& shapes = engine::ui::FontLibrary::ShapeRuns();
    const size_t budget = shapes.budget();
    uint64_t hits = 0, misses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ui::FontLibrary::Reset();
        shapes.SetBudget(cached ? budget : 0);
        auto game = BootOnWorld2();
        if (!game) {
            state.SkipWithError("the game did not boot");
            break;
        }
        uint64_t h0 = shapes.hits, m0 = shapes.misses;
        state.ResumeTiming();
        WindowMgr::Instance().OpenWindow<SSWindow>();
        engine::ui::UpdateCanvases();
        state.PauseTiming();
        hits += shapes.hits - h0;
        misses += shapes.misses - m0;
        game.reset();
        state.ResumeTiming();
    }
    shapes.SetBudget(budget);
    state.counters["shape_hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["shape_misses"] =
        benchmark::Counter(static_cast<double>(misses), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenStationWindowWorld2First)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(8);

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
