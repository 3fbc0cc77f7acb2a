// The game's frame as the player sees it: world 1 fully built with its machines cycling, the interface on
// top, drawn by the GL backend in a hidden window at a phone's 540 × 960 and at full HD, timed from the
// start of the frame's logic to the end of the GPU work. Needs a display (Xvfb is fine) and the world
// assets. To measure a two-core phone's share of a software rasteriser:
//   LP_NUM_THREADS=2 taskset -c 0,1 ./build/bench/world/bench_world_render

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "BusyWorld.h"
#include "app/timelapse/TimelapseRecorder.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "engine/window/Window.h"
#include "support/TestGame.h"
#include "world/FactoryViewMgr.h"

namespace {
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}
}  // namespace

// range(0): the target's width (the height is 16:9 portrait); range(1) = 0 holds the sky still (to see
// what its turning costs); range(2): the 3D scene's render scale in percent (0: the renderer's own choice);
// range(3) > 0 records a time-lapse meanwhile, a picture begun that many frames after the last one came
// back: 1 back to back (every frame carries a share of one), 90 the game's pace while building (1.5 s).
static void BM_WorldOneFrame(benchmark::State& state) {
    const int kW = static_cast<int>(state.range(0)), kH = kW * 16 / 9;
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
    if (state.range(2) > 0) renderer->SetRenderScale(static_cast<float>(state.range(2)) / 100.0f);
    TestGame game;
    bench::BuildEverything(game);
    engine::Renderer::SetCurrent(renderer.get());
    engine::Screen::SetSize(kW, kH);
    bench::BootBusy(game);
    if (!FactoryViewMgr::Instance().currentFactoryView) {
        state.SkipWithError("no world assets to draw");
        return;
    }
    engine::Screen::SetSize(kW, kH);
    engine::Renderer::SetCanvasPointerSource(
        [](std::vector<const engine::ui::CanvasDraw*>& out) { engine::ui::CollectDrawListPointers(out); });
    if (state.range(1) == 0) {
        FactoryViewMgr::Instance().rotationSpeed = 0.0f;
        FactoryViewMgr::Instance().exposureSpeed = 0.0f;
    }
    // Past the first draws of every program and texture.
    for (int i = 0; i < 30; ++i) {
        game.Step(1);
        renderer->RenderFrame(kW, kH);
        glFinish();
        window.SwapBuffers();
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames, draws, cpu;
    // The process's processor time: every thread of the rasteriser, and less disturbed by a busy machine.
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    const int gap = static_cast<int>(state.range(3));
    const bool recording = gap > 0;
    engine::FrameCapture capture;
    std::vector<uint8_t> pixels;
    int shotW = 0, shotH = 0, pictures = 0, sinceLast = 0;
    std::vector<double> recordMs;
    // As the game does: the pixels are moved on at the start of a frame, when the last one is shown and
    // the rasteriser idle; the picture's next share is drawn after the player's frame.
    double recordFrameMs = 0;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    auto takeBack = [&] {
        if (!recording) return;
        const auto r0 = Clock::now();
        if (capture.Take(pixels, shotW, shotH)) ++pictures, sinceLast = 0;
        recordFrameMs = since(r0);
    };
    auto record = [&] {
        if (!recording) return;
        const auto r0 = Clock::now();
        ++sinceLast;
        timelapse::TimelapseRecorder::WithFixedCamera([&] {
            if (!capture.pending() && sinceLast >= gap)
                capture.Capture(*renderer, timelapse::TimelapseRecorder::kWidth,
                                timelapse::TimelapseRecorder::kHeight);
            else
                capture.Continue(*renderer);
        });
        recordMs.push_back(recordFrameMs + since(r0));
    };
    for (int i = 0; i < 30; ++i) {  // the capture's first draws too
        takeBack();
        record();
        renderer->RenderFrame(kW, kH);
        glFinish();
        window.SwapBuffers();
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench::KeepBusy();
        state.ResumeTiming();
        auto t0 = Clock::now();
        double c0 = cpuNow();
        takeBack();
        game.Step(1);
        auto t1 = Clock::now();
        renderer->RenderFrame(kW, kH);
        record();
        glFinish();
        auto t2 = Clock::now();
        cpu.push_back(cpuNow() - c0);
        frames.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        draws.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.PauseTiming();
        window.SwapBuffers();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["draw_median_ms"] = Percentile(draws, 0.5);
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["canvases"] = renderer->stats().canvases;
    if (recording) {
        // What recording adds to the main thread, frame by frame (after the warm-up).
        recordMs.erase(recordMs.begin(), recordMs.begin() + std::min<size_t>(30, recordMs.size()));
        double sum = 0;
        for (double ms : recordMs) sum += ms;
        state.counters["pictures"] = pictures;
        state.counters["record_mean_ms"] =
            recordMs.empty() ? 0.0 : sum / static_cast<double>(recordMs.size());
        state.counters["record_max_ms"] =
            recordMs.empty() ? 0.0 : *std::max_element(recordMs.begin(), recordMs.end());
    }
    capture.Release();
    engine::Renderer::SetCanvasPointerSource({});
    engine::Renderer::SetCurrent(nullptr);
}
BENCHMARK(BM_WorldOneFrame)
    ->ArgNames({"width", "turning", "scale", "recording"})
    ->Args({540, 1, 0, 0})
    ->Args({540, 1, 0, 1})
    ->Args({540, 1, 0, 90})
    ->Args({540, 0, 0, 0})
    ->Args({1080, 1, 0, 0})
    ->Args({1080, 1, 100, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3);
