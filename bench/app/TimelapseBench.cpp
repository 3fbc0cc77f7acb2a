// The time-lapse's costs. Capture: what taking frames costs the main thread, frame by frame (worst and
// mean) — the extra 360 × 640 draw of a 2,000-box station, a share a frame or whole, its read-back and
// taking the pixels — in a hidden window (run under a display; Xvfb is fine). Export: a 40-second video
// (1,200 frames at 30 a second) from JPEG frames on disk, on 2 threads, wall time; and a real world's
// recording.
//   ./build/bench/app/bench_timelapse

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/timelapse/FrameJpeg.h"
#include "app/timelapse/TimelapseEncoder.h"
#include "app/timelapse/TimelapseFrames.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/window/Window.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void BM_CaptureMainThread(benchmark::State& state) {
    Window window;
    WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    std::unique_ptr<Renderer> renderer = CreateGlRenderer();
    if (!renderer->Init()) {
        state.SkipWithError("the GL renderer did not start");
        return;
    }
    Scene::Current().Clear();
    auto* cam = Scene::Current().CreateObject("Cam");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(Vec3(0, 60, -60));
    cam->transform().SetEulerAngles(Vec3(45, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = 45;
    auto mat = std::make_shared<Material>();
    for (int i = 0; i < 2000; ++i) {
        auto* go = Scene::Current().CreateObject("Part");
        go->transform().SetPosition(Vec3((i % 45) - 22.5f, 0, ((i / 45) % 45) - 22.5f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(PrimitiveKind::Box, Vec3(0.8f, 0.6f + 0.1f * (i % 5), 0.8f));
        r->SetSharedMaterial(mat);
    }
    FrameCapture capture;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    const bool sliced = state.range(0) != 0;
    // Warm up: the station's cells are baked, the target made and the capture's shaders built.
    for (int i = 0; i < 10; ++i) renderer->RenderFrame(540, 960);
    for (int i = 0; i < 3; ++i) {
        capture.Capture(*renderer, 360, 640, sliced);
        while (!capture.Take(pixels, w, h)) {
            renderer->RenderFrame(540, 960);
            glFinish();
            capture.Continue(*renderer);
        }
    }
    // Each iteration is one frame: the player's frame outside the timing, then what the capture adds to
    // the main thread — starting a picture when none is under way, its next share, moving its pixels on.
    std::vector<double> perFrame;
    int pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.SwapBuffers();
        renderer->RenderFrame(540, 960);
        glFinish();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!capture.pending())
            capture.Capture(*renderer, 360, 640, sliced);
        else
            capture.Continue(*renderer);
        if (capture.Take(pixels, w, h)) ++pictures;
        perFrame.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double sum = 0;
    for (double ms : perFrame) sum += ms;
    std::sort(perFrame.begin(), perFrame.end());
    state.counters["frame_mean_ms"] = sum / static_cast<double>(perFrame.size());
    state.counters["frame_p95_ms"] = perFrame[perFrame.size() * 95 / 100];
    state.counters["frame_worst_ms"] = perFrame.back();
    state.counters["frames_per_picture"] = pictures ? static_cast<double>(perFrame.size()) / pictures : 0.0;
    capture.Release();
    Scene::Current().Clear();
}
// range(0): 1 draws each picture a share a frame, 0 whole in one frame.
BENCHMARK(BM_CaptureMainThread)
    ->ArgName("sliced")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

void BM_Export40Seconds(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("sw_timelapse_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    timelapse::TimelapseFrames frames((dir / "w").string());
    // A station-like picture: a dark starfield with a growing grid of light panels.
    timelapse::RgbaImage img{360, 640, std::vector<uint8_t>(360 * 640 * 4)};
    for (int i = 0; i < 1200; ++i) {
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 360; ++x) {
                uint8_t* p = &img.rgba[(y * 360 + x) * 4];
                const bool star = ((x * 7919 + y * 104729) % 997) == 0;
                const int cell = (y / 80) * 5 + x / 72;
                const bool panel = cell * 30 < i && (x % 72) > 6 && (y % 80) > 8;
                p[0] = star ? 230 : panel ? 150 + (cell * 13) % 60 : 10;
                p[1] = star ? 230 : panel ? 170 : 12;
                p[2] = star ? 255 : panel ? 200 : 30 + y / 40;
                p[3] = 255;
            }
        std::string error;
        frames.Add(timelapse::EncodeJpeg(img, error), error);
    }
    state.counters["store_MB"] = frames.bytes() / 1e6;
    for (auto _ : state) {
        timelapse::EncodeJob job{frames.Files(), (dir / "out.mp4").string(), 30, 2};
        timelapse::EncodeResult r = timelapse::EncodeTimelapse(job, {}, nullptr);
        if (!r.ok) state.SkipWithError(r.message.c_str());
        state.counters["video_MB"] = fs::file_size(job.output) / 1e6;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Export40Seconds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same from a real recording: SW_TIMELAPSE_FRAMES=<data folder>/timelapse/world_1.
void BM_ExportRecorded(benchmark::State& state) {
    const char* folder = std::getenv("SW_TIMELAPSE_FRAMES");
    if (!folder) {
        state.SkipWithError("set SW_TIMELAPSE_FRAMES to a recorded world's frame folder");
        return;
    }
    timelapse::TimelapseFrames frames(folder);
    const fs::path out =
        fs::temp_directory_path() / ("sw_timelapse_bench_" + std::to_string(getpid()) + ".mp4");
    for (auto _ : state) {
        timelapse::EncodeResult r =
            timelapse::EncodeTimelapse({frames.Files(), out.string(), 30, 2}, {}, nullptr);
        if (!r.ok) state.SkipWithError(r.message.c_str());
        state.counters["frames"] = r.frames;
        state.counters["video_MB"] = fs::file_size(out) / 1e6;
    }
    fs::remove(out);
}
BENCHMARK(BM_ExportRecorded)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
