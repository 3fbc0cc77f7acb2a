// Frame time of world 1 fully built (every part finished, lifts and machines running) drawn by the GL
// backend at 540 × 960 in a hidden window, timed to the end of the GPU work. Needs a display (Xvfb is
// fine) and the world assets; run as LP_NUM_THREADS=2 ./build/bench/world/bench_world_render to measure
// a two-core phone's share of a software rasteriser.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/Screen.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "world/FactoryViewMgr.h"

// state.range(0) = 0 holds the sky still (to see what its turning costs the renderer).
static void BM_WorldOneFullyBuilt(benchmark::State& state) {
    constexpr int kW = 540, kH = 960;
    engine::Window window;
    engine::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    auto renderer = engine::CreateGlRenderer();
    if (!renderer->Init()) {
        state.SkipWithError("the GL renderer did not start");
        return;
    }
    TestGame game;
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    if (!FactoryViewMgr::Instance().currentFactoryView) {
        state.SkipWithError("no world assets to draw");
        return;
    }
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    world->buildingInfo->UnLockAll();
    for (FacilityData* f : world->facilityInfo->FacilityDataList)
        if (f->Level() == 0) f->BuildAll();
    game.Restart();
    game.StepUntilReady();
    engine::Renderer::SetCurrent(renderer.get());
    engine::Screen::SetSize(kW, kH);
    if (state.range(0) == 0) {
        FactoryViewMgr::Instance().rotationSpeed = 0.0f;
        FactoryViewMgr::Instance().exposureSpeed = 0.0f;
    }
    game.Step(120);
    for (auto _ : state) {
        state.PauseTiming();
        game.Step(1);
        state.ResumeTiming();
        renderer->RenderFrame(kW, kH);
        glFinish();
        window.SwapBuffers();
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    engine::Renderer::SetCurrent(nullptr);
}
BENCHMARK(BM_WorldOneFullyBuilt)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
