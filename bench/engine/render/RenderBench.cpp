// Frame time of the GL backend: 2,000 lit boxes in 8 materials at 540 × 960 (the station's scale), in a
// hidden window, timed to the end of the GPU work (glFinish) so that a software driver is measured
// honestly. The scenes stand still, so after the first frames their boxes are drawn from baked cells. Run
// under a display (Xvfb is fine): ./build/bench/engine/render/bench_engine_render

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

constexpr int kW = 540, kH = 960;

struct Fixture {
    Window window;
    std::unique_ptr<Renderer> renderer;
    std::string error;
    bool ok = false;

    Fixture() {
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        if (!window.Open(o, error)) return;
        renderer = CreateGlRenderer();
        ok = renderer->Init();
        if (!ok) error = "the GL renderer did not start";
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BuildStation(int boxes, int materials, bool withSky, int translucentEvery, bool playCamera) {
    Scene::Current().Clear();
    auto* cam = Scene::Current().CreateObject("Cam");
    cam->SetTag("MainCamera");
    // Far: the whole station in view, nothing culled. Play: the game's slant and distance, about half in
    // view.
    cam->transform().SetPosition(playCamera ? Vec3(0, 30, -40) : Vec3(0, 85, -75));
    cam->transform().SetEulerAngles(Vec3(playCamera ? 38.0f : 48.0f, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = 45;
    auto* sun = Scene::Current().CreateObject("Sun");
    sun->transform().SetEulerAngles(Vec3(50, -30, 0));
    sun->AddComponent<Light>();
    std::vector<std::shared_ptr<Material>> mats;
    for (int m = 0; m < materials; ++m) {
        auto mat = std::make_shared<Material>();
        mat->color = Color{0.3f + 0.08f * m, 0.5f, 0.9f - 0.08f * m, 1};
        mats.push_back(mat);
    }
    auto holo = std::make_shared<Material>();
    holo->shader = ShaderKind::Hologram;
    holo->color = Color{0.3f, 0.8f, 1.0f, 0.5f};
    int side = 45;
    for (int i = 0; i < boxes; ++i) {
        auto* go = Scene::Current().CreateObject("Part");
        go->transform().SetPosition(
            Vec3((i % side) - side / 2.0f, (i / (side * side)) * 1.2f, ((i / side) % side) - side / 2.0f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(PrimitiveKind::Box, Vec3(0.8f, 0.6f + 0.1f * (i % 5), 0.8f));
        bool translucent = translucentEvery > 0 && i % translucentEvery == 0;
        r->SetSharedMaterial(translucent ? holo : mats[i % materials]);
    }
    if (withSky) {
        auto sky = std::make_shared<Material>();
        sky->shader = ShaderKind::Sky;
        RenderSettings::SetSkybox(sky);
    } else {
        RenderSettings::SetSkybox(nullptr);
    }
}

void Frame(benchmark::State& state, bool withSky, int translucentEvery, int boxes, bool playCamera);
void Frame(benchmark::State& state, bool withSky, int translucentEvery) {
    Frame(state, withSky, translucentEvery, 2000, false);
}

void Frame(benchmark::State& state, bool withSky, int translucentEvery, int boxes, bool playCamera) {
    Fixture& f = F();
    if (!f.ok) {
        state.SkipWithError(("no GL window: " + f.error).c_str());
        return;
    }
    BuildStation(boxes, 8, withSky, translucentEvery, playCamera);
    for (auto _ : state) {
        f.renderer->RenderFrame(kW, kH);
        glFinish();
        f.window.SwapBuffers();
    }
    state.counters["drawCalls"] = f.renderer->stats().drawCalls;
    state.counters["instances"] = f.renderer->stats().instances;
    state.counters["culled"] = f.renderer->stats().culled;
    state.counters["still"] = f.renderer->stats().stillRenderers;
    Scene::Current().Clear();
    RenderSettings::SetSkybox(nullptr);
}

// The station with the game's interface on top: 300 images and 50 text lines on an overlay canvas,
// laid out and drawn every frame.
void AddInterface(int images, int texts) {
    Screen::SetSize(kW, kH);
    GameObject* root = Scene::Current().CreateObject("Canvas");
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>();
    for (int i = 0; i < images; ++i) {
        GameObject* go = Scene::Current().CreateObject("Image", &root->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->SetAnchoredPosition(Vec2((i % 15) * 48.0f - 340, (i / 15) * 60.0f - 600));
        rt->SetSizeDelta(Vec2(40, 40));
        go->AddComponent<ui::Image>()->SetColor(Color{0.2f + 0.002f * i, 0.6f, 0.9f, 0.8f});
    }
    for (int i = 0; i < texts; ++i) {
        GameObject* go = Scene::Current().CreateObject("Text", &root->transform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->SetAnchoredPosition(Vec2(0, i * 24.0f - 600));
        rt->SetSizeDelta(Vec2(700, 24));
        auto* t = go->AddComponent<ui::Text>();
        t->SetFontSize(20);
        t->SetText("Alloy 合金 " + std::to_string(i * 37) + " / 1200");
    }
}

void BM_Boxes2000WithInterface(benchmark::State& state) {
    Fixture& f = F();
    if (!f.ok) {
        state.SkipWithError(("no GL window: " + f.error).c_str());
        return;
    }
    BuildStation(2000, 8, true, 0, false);
    AddInterface(300, 50);
    Renderer::SetCanvasPointerSource(
        [](std::vector<const ui::CanvasDraw*>& out) { ui::CollectDrawListPointers(out); });
    for (auto _ : state) {
        ui::UpdateCanvases();
        f.renderer->RenderFrame(kW, kH);
        glFinish();
        f.window.SwapBuffers();
    }
    state.counters["drawCalls"] = f.renderer->stats().drawCalls;
    Renderer::SetCanvasPointerSource({});
    Scene::Current().Clear();
    RenderSettings::SetSkybox(nullptr);
}

// The worst case for baking: every box moves every frame, so all of them stay instanced.
void BM_Boxes2000AllMoving(benchmark::State& state) {
    Fixture& f = F();
    if (!f.ok) {
        state.SkipWithError(("no GL window: " + f.error).c_str());
        return;
    }
    BuildStation(2000, 8, true, 0, false);
    std::vector<Transform*> parts;
    for (MeshRenderer* r : MeshRenderer::All()) parts.push_back(&r->transform());
    float lift = 0.01f;
    for (auto _ : state) {
        lift = -lift;
        for (Transform* t : parts) t->SetLocalPosition(t->localPosition() + Vec3(0, lift, 0));
        f.renderer->RenderFrame(kW, kH);
        glFinish();
        f.window.SwapBuffers();
    }
    state.counters["still"] = f.renderer->stats().stillRenderers;
    Scene::Current().Clear();
    RenderSettings::SetSkybox(nullptr);
}

// The floor under every figure: clear, read-back-free present of an empty 540 × 960 frame.
void BM_EmptyFrame(benchmark::State& s) { Frame(s, false, 0, 0, false); }
void BM_Boxes2000PlayCamera(benchmark::State& s) { Frame(s, true, 10, 2000, true); }
void BM_Boxes2000Opaque(benchmark::State& s) { Frame(s, false, 0); }
void BM_Boxes2000WithSky(benchmark::State& s) { Frame(s, true, 0); }
// One box in ten as a sorted, blended hologram (a station under construction).
void BM_Boxes2000SkyAndHolograms(benchmark::State& s) { Frame(s, true, 10); }

}  // namespace

// Five runs each; the report's median row is the figure to quote.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Boxes2000Opaque)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Boxes2000WithSky)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Boxes2000SkyAndHolograms)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Boxes2000PlayCamera)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Boxes2000AllMoving)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Boxes2000WithInterface)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
