// A window opening with its mask, drawn by the real renderer: the mask dims what lies behind the window
// while the window's own panel shows at full colour once its open animation has run. Needs a display
// (the test script starts Xvfb); skipped, saying why, without one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/FrameTime.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"
#include "framework/base/ISingleton.h"
#include "framework/window/BaseWindowWrapper.h"
#include "framework/window/UIRootTwoD.h"
#include "framework/window/WindowMgr.h"
#include "windows/WindowLayer.h"

namespace {

// Adds nothing to the base, so the test exercises the shared open and close behaviour. The prefab
// that SetUp writes names this type as a string, which has to match the name it is registered
// under.
class MaskedShotWindow : public BaseWindowWrapper<MaskedShotWindow> {};

struct Rgb {
    int r, g, b;
};

class WindowRenderTest : public ::testing::Test {
protected:
    static constexpr int kW = 540, kH = 960;

    void SetUp() override {
        std::string error;
        engine::WindowOptions wo;
        wo.title = "window render test";
        wo.width = kW;
        wo.height = kH;
        wo.vsync = false;
        wo.hidden = true;
        // GoogleTest still calls TearDown after a skip in SetUp, so TearDown has to cope with a
        // null renderer and an empty root_.
        if (!window_.Open(wo, error)) GTEST_SKIP() << "no display for a GL window: " << error;
        renderer_ = engine::CreateGlRenderer();
        if (!renderer_->Init()) GTEST_SKIP() << "OpenGL 3.3 is not available here";
        engine::Renderer::SetCurrent(renderer_.get());
        // The drawable size in pixels can differ from the size asked for, so the tests place their
        // samples by w_ and h_, not by kW and kH.
        window_.DrawableSize(w_, h_);
        engine::Screen::SetSize(w_, h_);
        engine::RenderModule::Register();
        engine::ui::RegisterUiComponents();
        RegisterWindowComponents();
        engine::ComponentRegistry::Register<MaskedShotWindow>("MaskedShotWindow");

        namespace fs = std::filesystem;
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        root_ = fs::temp_directory_path() / ("sw_window_render_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "UI/Prefab");
        const char* src = std::getenv("SW_SOURCE_DIR");
        fs::path shipped = fs::path(src ? src : ".") / "assets/UI/Prefab";
        for (const char* f : {"UIRoot", "WindowMask", "WindowClose"})
            fs::copy_file(shipped / (std::string(f) + ".prefab.json"),
                          root_ / "UI/Prefab" / (std::string(f) + ".prefab.json"));
        // The stream is a temporary, so the file is flushed and closed when this statement ends.
        // The colour #FF2020 is red 255, green 32, blue 32, which the thresholds on the panel's
        // pixels rely on.
        std::ofstream(root_ / "UI/Win_MaskedShotWindow.prefab.json") << R"({
          "name": "MaskedShotWindow", "layer": 5,
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "WindowInfo", "windowType": "Modal", "mask": true, "openAnimType": "Scale", "animTime": 0.2 },
            { "type": "MaskedShotWindow" } ],
          "children": [ { "name": "Panel", "layer": 5, "components": [
            { "type": "RectTransform", "sizeDelta": [300, 300] },
            { "type": "Image", "color": "#FF2020" } ] } ] })";
        engine::AssetStore::SetRoot(root_.string());
        engine::Renderer::SetCanvasSource(
            [](std::vector<engine::ui::CanvasDraw>& out) { engine::ui::CollectDrawLists(out); });

        // A white backdrop over the whole normal canvas, behind every window.
        UIRootTwoD* ui = UIRootTwoD::Get();
        ASSERT_NE(ui, nullptr);
        engine::GameObject* back =
            engine::Scene::Current().CreateObject("Backdrop", &ui->normalCanvas->transform());
        auto* rt = back->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors(engine::Vec2(0), engine::Vec2(1));
        rt->SetSizeDelta(engine::Vec2(0));
        back->AddComponent<engine::ui::Image>()->SetColor(engine::Color{1, 1, 1, 1});
        // Set last, so it stays false if SetUp returned early by a skip or a failed assertion.
        ready_ = true;
    }

    void TearDown() override {
        engine::Scene::Current().Clear();
        engine::RoutineScheduler::Clear();
        engine::TweenManager::KillAll();
        SingletonRegistry::ResetAllForTests();
        engine::AssetStore::ClearCache();
        engine::FrameTime::Reset();
        engine::Renderer::SetCanvasSource({});
        // The global pointer is cleared before the renderer it refers to is destroyed. The
        // renderer in turn goes before the window, because releasing GL objects needs a live
        // context.
        engine::Renderer::SetCurrent(nullptr);
        renderer_.reset();
        window_.Close();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    // Runs a frame and draws it; returns the pixels.
    std::vector<uint8_t> Frame() {
        // A fixed step ties animation progress to the number of frames, not to the speed of the
        // machine.
        engine::Runtime::Frame(1.0f / 60.0f);
        engine::ui::UpdateCanvases();
        renderer_->RenderFrame(w_, h_);
        std::vector<uint8_t> px;
        // Pixels are read before the swap, since GL leaves the back buffer undefined after it.
        EXPECT_TRUE(renderer_->ReadPixels(w_, h_, px));
        window_.SwapBuffers();
        return px;
    }
    Rgb At(const std::vector<uint8_t>& px, int x, int y) const {
        // Four bytes per pixel, rows tightly packed: at width 540, pixel (10, 10) starts at byte
        // (10 * 540 + 10) * 4 = 21640.
        size_t i = (static_cast<size_t>(y) * w_ + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    engine::Window window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::filesystem::path root_;
    int w_ = kW, h_ = kH;
    bool ready_ = false;
};

}  // namespace

TEST_F(WindowRenderTest, WindowOpensOverItsMask) {
    ASSERT_TRUE(ready_);
    std::vector<uint8_t> before = Frame();
    Rgb corner = At(before, 10, 10), centre = At(before, w_ / 2, h_ / 2);
    EXPECT_GT(corner.r, 240);
    EXPECT_GT(centre.g, 240);

    WindowMgr::Instance().OpenWindow<MaskedShotWindow>();
    std::vector<uint8_t> opening = Frame();
    // The mask dims the backdrop at once; the panel is still growing from nothing.
    corner = At(opening, 10, 10);
    EXPECT_LT(corner.r, 110);
    EXPECT_GT(corner.r, 30) << "dimmed, not blacked out";
    EXPECT_LT(At(opening, w_ / 2 + 90, h_ / 2 + 90).r, 110) << "the panel has not reached its full size";

    std::vector<uint8_t> open;
    // Twenty frames of 1/60 s make about 0.33 s, past the prefab's animTime of 0.2. Only the last
    // frame is kept.
    for (int i = 0; i < 20; ++i) open = Frame();
    Rgb panel = At(open, w_ / 2, h_ / 2);
    EXPECT_GT(panel.r, 230);
    // High red alone would also fit the bare white backdrop; low green tells the panel from it.
    EXPECT_LT(panel.g, 60);
    Rgb edge = At(open, w_ / 2 + 90, h_ / 2 + 90);  // inside the 300-unit panel at this scale
    EXPECT_GT(edge.r, 230);
    // A corner at the other end of the height shows that the mask spans the screen and outlasts
    // the animation.
    EXPECT_LT(At(open, 10, h_ - 10).r, 110);

    WindowMgr::Instance().CloseWindow<MaskedShotWindow>();
    std::vector<uint8_t> closed = Frame();
    EXPECT_GT(At(closed, 10, 10).r, 240) << "the mask went back to the pool";
    // Green tells here too: about 32 if the panel were still drawn, 255 for the uncovered
    // backdrop. One frame after the close must be enough.
    EXPECT_GT(At(closed, w_ / 2, h_ / 2).g, 240);
}
