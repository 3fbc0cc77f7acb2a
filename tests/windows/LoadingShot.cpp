// loading_shot: renders the game's first frames with the windows wired in and writes one frame as PNG,
// for looking at the loading screen before the executable shows it.
//     loading_shot OUT.png [FRAME] [WxH]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/WindowedRun.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"
#include "windows/WindowHooks.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: loading_shot OUT.png [FRAME] [WxH]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int frame = argc > 2 ? std::atoi(argv[2]) : 3;
    int width = 540, height = 960;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);

    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "loading_shot";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "loading_shot: %s\n", error.c_str());
        return 2;
    }
    auto renderer = engine::CreateGlRenderer();
    if (!renderer->Init()) return 2;
    engine::Renderer::SetCurrent(renderer.get());
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    engine::Screen::SetSize(w, h);

    RegisterPresentationModules();
    GameOptions options;
    options.fixedDt = GameOptions::kDefaultFixedDt;
    GameApp app;
    bool booted = app.Boot(options, [] {
        engine::ui::RegisterUiComponents();
        RegisterWindowComponents();
        RegisterWindowLayer();
    });
    if (!booted) return 1;
    InstallPresentationStages();
    if (!engine::RenderSettings::skybox())
        if (auto sky =
                engine::AssetStore::LoadAs<engine::Material>("Material/Sky", engine::AssetKind::Material))
            engine::RenderSettings::SetSkybox(sky);
    engine::Renderer::SetCanvasSource(
        [](std::vector<engine::ui::CanvasDraw>& list) { engine::ui::CollectDrawLists(list); });
    int rendered = 0, code = 1;
    engine::Runtime::AddStage(engine::FrameStage::Render, [&] {
        engine::ui::UpdateCanvases();
        renderer->RenderFrame(w, h);
        if (++rendered == frame) {
            std::vector<uint8_t> pixels;
            if (renderer->ReadPixels(w, h, pixels) && engine::WritePng(out, w, h, pixels)) code = 0;
        }
    });
    while (rendered < frame) {
        app.Frame(GameOptions::kDefaultFixedDt);
        window.SwapBuffers();
    }
    app.Shutdown();
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    window.Close();
    return code;
}
