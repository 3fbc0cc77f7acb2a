// Real frames of UI through the GL backend in a hidden window; needs a display (Xvfb in CI).

#include <gtest/gtest.h>

#include "support/GlTestWindow.h"

#include <cstdlib>

#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/window/Window.h"

// The system's D-Bus library, loaded by the window layer once glib is in the process, keeps a few
// blocks for the life of the process; they are not this code's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace engine::ui {
namespace {

constexpr int kW = 375, kH = 667;  // half the reference resolution: canvas scale 0.5

class UiFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { skip_ = OpenGlTestWindow("ui frame test", kW, kH, window_, renderer_); }
    static void TearDownTestSuite() { CloseGlTestWindow(window_, renderer_); }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        Scene::Current().Clear();
        Screen::SetSize(kW, kH);
        GameObject* cam = Scene::Current().CreateObject("Cam");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->background = Color{0, 0, 0, 1};
        GameObject* root = Scene::Current().CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas_ = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Renderer::SetCanvasSource([](std::vector<CanvasDraw>& out) { CollectDrawLists(out); });
    }
    void TearDown() override {
        Renderer::SetCanvasSource({});
        Scene::Current().Clear();
    }
    // A centred-anchor object on the canvas; positions in reference units (750 x 1334).
    GameObject* Make(Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject* go = Scene::Current().CreateObject("ui", parent ? parent : &canvas_->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    std::vector<uint8_t> Frame() {
        UpdateCanvases();
        renderer_->RenderFrame(kW, kH);
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer_->ReadPixels(kW, kH, px));
        window_->SwapBuffers();
        return px;
    }
    // Pixels (top row first) brighter than `level` in any channel inside a screen rect (bottom-left
    // origin, like the UI).
    static int Lit(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1, int level = 100) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
                if (p[0] > level || p[1] > level || p[2] > level) ++n;
            }
        return n;
    }

    Canvas* canvas_ = nullptr;
    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string skip_;
};

TEST_F(UiFrameTest, ImageFilledToHalfCoversItsLeftHalf) {
    auto* img = Make(Vec2(0), Vec2(400, 200))->AddComponent<Image>();
    img->SetColor(Color{1, 0, 0, 1});
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    auto px = Frame();
    // On screen the image spans x 87.5..287.5, y 283.5..383.5; the fill ends at the centre, x 187.5.
    EXPECT_GT(Lit(px, 95, 290, 180, 375), 85 * 85 * 9 / 10);
    EXPECT_EQ(Lit(px, 195, 290, 280, 375), 0);
}

TEST_F(UiFrameTest, AnInvisibleTouchAreaIsHitButLeavesEveryPixelAsItWas) {
    canvas_->gameObject().AddComponent<GraphicRaycaster>();
    auto* red = Make(Vec2(0), Vec2(400, 200))->AddComponent<Image>();
    red->SetColor(Color{1, 0, 0, 1});
    auto before = Frame();
    const size_t commands = canvas_->drawList().commands.size();
    const size_t vertices = canvas_->drawList().vertices.size();
    // Over the whole screen, like the main window's touch area; then faded out by a group instead.
    GameObject* area = Make(Vec2(0), Vec2(750, 1334));
    auto* touch = area->AddComponent<Image>();
    touch->SetColor(Color{1, 1, 1, 0});
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(canvas_->drawList().commands.size(), commands);
    EXPECT_EQ(canvas_->drawList().vertices.size(), vertices) << "nothing of it reaches the draw list";
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vec2(kW / 2.0f, kH / 2.0f), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject, area) << "still the topmost target for the finger";
    // Alpha that comes back is drawn again at once.
    touch->SetColor(Color{1, 1, 1, 0.5f});
    EXPECT_NE(Frame(), before);
    touch->SetColor(Color{1, 1, 1, 1});
    area->AddComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(Frame(), before);
}

TEST_F(UiFrameTest, LatinAndChineseLinesDrawGlyphPixelsAndMasksCutThem) {
    if (FontLibrary::FaceCount() == 0) GTEST_SKIP() << "no system fonts installed";
    for (auto [text, y] : {std::pair{"Build the station", 300.0f}, std::pair{"建造空间站", -300.0f}}) {
        auto* t = Make(Vec2(0, y), Vec2(700, 80))->AddComponent<Text>();
        t->SetFontSize(48);
        t->SetText(text);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    // A long line inside a 200-unit-wide masked view: nothing drawn beyond the view.
    GameObject* view = Make(Vec2(0, 0), Vec2(200, 80));
    view->AddComponent<RectMask2D>();
    auto* cut = Make(Vec2(0), Vec2(1400, 80), &view->transform())->AddComponent<Text>();
    cut->SetFontSize(48);
    cut->SetText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    cut->SetAlignment(TextAnchor::MiddleCenter);
    auto px = Frame();
    // Reference y 300 → screen 333.5 + 150; the rows of each line hold many glyph pixels.
    EXPECT_GT(Lit(px, 0, 463, kW, 503), 300);     // Latin
    EXPECT_GT(Lit(px, 0, 163, kW, 203), 300);     // Chinese
    EXPECT_GT(Lit(px, 140, 318, 235, 348), 300);  // inside the view (x 137.5..237.5)
    EXPECT_EQ(Lit(px, 0, 318, 130, 348), 0);
    EXPECT_EQ(Lit(px, 245, 318, kW, 348), 0);
}

}  // namespace
}  // namespace engine::ui
