// minor_shot: opens each small window in the running game and writes one PNG per window, for looking
// at them as a player would.
//     minor_shot OUTDIR [WxH] [LANG] [ASSETS]

#include <cstdio>
#include <cstdlib>
#include <functional>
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
#include "framework/lang/LanguageMgr.h"
#include "framework/window/WindowMgr.h"
#include "windows/GuideWindow.h"
#include "windows/MinorWindowsLayer.h"
#include "windows/WindowLayer.h"
#include "windows/ZoMsgTipWindow.h"

// Boots the game behind a hidden window, then opens each listed window in turn, lets it settle,
// captures one frame and closes it. Returns 2 for bad usage or when the window or renderer cannot
// start, 1 when the game does not boot or a picture fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: minor_shot OUTDIR [WxH] [LANG] [ASSETS]\n");
        return 2;
    }
    const std::string out = argv[1];
    int width = 540, height = 960;
    // Text that doesn't match keeps the defaults, and a lone number replaces only the width: "720"
    // gives 720x960.
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
    const std::string lang = argc > 3 ? argv[3] : "";

    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "minor_shot";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "minor_shot: %s\n", error.c_str());
        return 2;
    }
    // Created after the window is open, because a GL renderer needs the window's context.
    auto renderer = engine::CreateGlRenderer();
    if (!renderer->Init()) return 2;
    engine::Renderer::SetCurrent(renderer.get());
    int w = 0, h = 0;
    // The drawable size can differ from the requested one on high-density displays, so the screen
    // size, the rendering and the pixel read-back all use this one.
    window.DrawableSize(w, h);
    engine::Screen::SetSize(w, h);

    RegisterPresentationModules();
    GameOptions options;
    // Each frame advances the game by the same amount, so the frame counts below mean the same
    // game time on a fast or a slow machine.
    options.fixedDt = GameOptions::kDefaultFixedDt;
    options.lang = lang;
    options.dataDir = out + "/data";
    if (argc > 4) options.assetsDir = argv[4];
    GameApp app;
    if (!app.Boot(options, [] {
            engine::ui::RegisterUiComponents();
            RegisterMinorWindows(true);
        }))
        return 1;
    InstallPresentationStages();
    // Loads the sky only if boot has not set one; if the material can't be loaded, the skybox
    // stays unset.
    if (!engine::RenderSettings::skybox())
        if (auto sky =
                engine::AssetStore::LoadAs<engine::Material>("Material/Sky", engine::AssetKind::Material))
            engine::RenderSettings::SetSkybox(sky);
    engine::Renderer::SetCanvasSource(
        [](std::vector<engine::ui::CanvasDraw>& list) { engine::ui::CollectDrawLists(list); });
    std::string shotName;
    int code = 0;
    // Runs inside app.Frame. Canvases are updated first so that the picture has the current
    // layout, and pixels are read before the buffer swap, after which the back buffer's content is
    // undefined. The lambda holds references to locals of main, so they must outlive the last
    // frame.
    engine::Runtime::AddStage(engine::FrameStage::Render, [&] {
        engine::ui::UpdateCanvases();
        renderer->RenderFrame(w, h);
        // An empty name means the frame is only drawn. Clearing the name after a capture limits
        // each request to one picture.
        if (shotName.empty()) return;
        std::vector<uint8_t> pixels;
        std::string file = out + "/" + shotName + ".png";
        // A failed read or write only marks the exit code, so the remaining windows still get
        // their turn.
        if (!renderer->ReadPixels(w, h, pixels) || !engine::WritePng(file, w, h, pixels)) code = 1;
        std::printf("%s\n", file.c_str());
        shotName.clear();
    });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            app.Frame(GameOptions::kDefaultFixedDt);
            window.SwapBuffers();
        }
    };
    frames(150);
    // One picture: the name becomes the file name, and wait is the number of frames between
    // opening the window and the captured frame.
    struct Shot {
        std::string name;
        std::function<void()> open;
        int wait = 40;
    };
    // The inner lambda keeps only the pointer, which is fine for the string literals passed below
    // since they live as long as the program.
    auto openWin = [](const char* n) { return [n] { WindowMgr::Instance().OpenWindow(n); }; };
    std::vector<Shot> shots = {
        {"GoldItemWindow", openWin("GoldItemWindow")},
        {"ZoMsgTipWindow", [] { ZoMsgTipWindow::ShowTip("Queue Max"); }},
        {"NewWorldWindow", openWin("NewWorldWindow")},
        {"WorldMaskWindow", [] { WindowMgr::Instance().OpenWindow("WorldMaskWindow"); }, 20},
        {"RevealWindow", openWin("RevealWindow")},
        {"SettingsWindow", openWin("SettingsWindow")},
        {"LanguageWindow", openWin("LanguageWindow")},
        {"RateWindow", openWin("RateWindow")},
        {"SidebarRewardWindow", openWin("SidebarRewardWindow")},
        {"GuideWindow",
         [] {
             if (auto* g = GuideWindow::Instance())
                 g->ShowGuide(GuideHintType::TalkEnd, "While you were away, the lifts kept working.", "",
                              "OK");
         },
         200},
        {"CheatingWindow", openWin("CheatingWindow")},
    };
    for (auto& s : shots) {
        s.open();
        frames(s.wait);
        // Named only after the wait, because the next rendered frame takes the picture. With the
        // default wait of 40, that is the 41st frame after opening; naming it earlier would catch
        // the window on its first frame.
        shotName = s.name;
        frames(1);
        WindowMgr::Instance().CloseGroupWindow(0);
        WindowMgr::Instance().CloseWindow("WorldMaskWindow");
        // Gives the closed window time to disappear, so that it doesn't show up in the next
        // picture.
        frames(60);
    }
    // The game shuts down while the renderer still exists. The canvas source and current renderer
    // are then cleared before the renderer is destroyed, leaving no pointer to it, and the window
    // closes last because releasing GL objects needs its context.
    app.Shutdown();
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    window.Close();
    return code;
}
