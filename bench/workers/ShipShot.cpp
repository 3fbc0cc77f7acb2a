// ship_shot: renders world 1 while the cargo ship delivers a package, and writes one frame as PNG.
// For the README and for looking at the run.
//     ship_shot OUT.png [FRAME] [WxH]      (FRAME: frames after the package was collected; the drops
//                                           start about 9 s = 550 frames later)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/WindowedRun.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "workers/FighterCtrl.h"
#include "world/FactoryViewMgr.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ship_shot OUT.png [FRAME] [WxH]\n");
        return 2;
    }
    const std::string out = argv[1];
    // The first-start tutorial has the camera ride the alloy lift for its first run: the package comes
    // once that is over, and FRAME counts from there.
    const int start = 1500;
    const int frame = start + (argc > 2 ? std::atoi(argv[2]) : 620);
    int width = 540, height = 960;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);

    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "ship_shot";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "ship_shot: %s\n", error.c_str());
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
    // A fresh game every time: a data folder of its own, emptied first.
    options.dataDir = (std::filesystem::temp_directory_path() / "ship_shot").string();
    std::filesystem::remove_all(options.dataDir);
    std::filesystem::create_directories(options.dataDir);
    GameApp app;
    if (!app.Boot(options)) return 1;
    InstallPresentationStages();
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
    bool sent = false;
    while (rendered < frame) {
        app.Frame(GameOptions::kDefaultFixedDt);
        window.SwapBuffers();
        if (!sent && rendered >= start && FactoryViewMgr::Instance().currentFactoryView) {
            sent = true;
            FighterCtrl::Deliver(20.0f, 14.0f, 12.0f);
        }
    }
    if (FactoryView* view = FactoryViewMgr::Instance().currentFactoryView) {
        FighterCtrl& ship = FighterCtrl::Of(*view);
        std::fprintf(stderr, "ship state %d, %d in the air\n", static_cast<int>(ship.State()),
                     ship.InFlight());
        if (ship.transFighter) {
            engine::Vec3 p = ship.transFighter->position();
            std::fprintf(stderr, "ship at (%.2f, %.2f, %.2f)\n", p.x, p.y, p.z);
        }
        if (engine::Transform* cam = CameraViewMgr::Instance().transCamera.Get()) {
            engine::Vec3 p = cam->position(), r = cam->eulerAngles();
            std::fprintf(stderr, "camera at (%.2f, %.2f, %.2f) turned (%.1f, %.1f, %.1f)\n", p.x, p.y, p.z,
                         r.x, r.y, r.z);
        }
    }
    app.Shutdown();
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    window.Close();
    return code;
}
