// The world drawn by the real renderer: a piece in hologram and a finished piece look different, and a
// lift that has risen stands at the top. Needs a display (the test script starts Xvfb); skipped, saying
// why, without one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../WorldFixture.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/window/Window.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "world/BuildingView.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

namespace {

// Boots the test world behind a hidden OpenGL window and judges it by colours read back from drawn
// frames. SetUp opens the window and renderer before the game, and Boot adds a render stage that
// copies each drawn frame into pixels_. LookAt turns the camera and steps the game, after which At
// projects a world point into that buffer and returns its colour. The tests therefore call Boot
// first and step the game before they sample.
struct Rgb {
    int r, g, b;
    // For example, (10, 200, 220) against (120, 130, 60) gives 110 + 70 + 160 = 340, well over the
    // 60 the tests ask for.
    int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class WorldRenderTest : public WorldFixture {
protected:
    static constexpr int kW = 540, kH = 960;

    void SetUp() override {
        std::string error;
        engine::WindowOptions wo;
        wo.title = "world render test";
        wo.width = kW;
        wo.height = kH;
        wo.vsync = false;
        wo.hidden = true;
        // Skipping returns from SetUp here, so the base SetUp has not run and game is still null
        // when TearDown is called.
        if (!window_.Open(wo, error)) GTEST_SKIP() << "no display for a GL window: " << error;
        renderer_ = engine::CreateGlRenderer();
        if (!renderer_->Init()) GTEST_SKIP() << "OpenGL 3.3 is not available here";
        // The drawable can differ from the requested size on scaled displays, so drawing, reading
        // and projecting all use w_ and h_.
        window_.DrawableSize(w_, h_);
        WorldFixture::SetUp();
    }
    // The game goes first, then the renderer, and the window last, because GL objects have to be
    // released while their context exists.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Renderer::SetCurrent(nullptr);
        renderer_.reset();
        window_.Close();
    }
    void Boot() {
        BootWorld();
        engine::Renderer::SetCurrent(renderer_.get());
        engine::Screen::SetSize(w_, h_);
        engine::Runtime::AddStage(engine::FrameStage::Render, [this] {
            renderer_->RenderFrame(w_, h_);
            renderer_->ReadPixels(w_, h_, pixels_);
        });
    }
    void LookAt(const engine::Vec3& p) {
        if (auto& cam = CameraViewMgr::Instance().cameraCtrl) cam->MoveCameraLook(p, 0.05f);
        // These steps move the camera and also refresh pixels_; without them At would read the
        // former view.
        game->Step(20);
    }
    // The colour drawn where the world point lies.
    Rgb At(const engine::Vec3& world) {
        engine::Camera* cam = engine::Camera::main();
        EXPECT_NE(cam, nullptr);
        engine::Vec3 s = engine::WorldToScreenPoint(*cam, world, engine::Vec2(w_, h_));
        // Screen y counts upwards and buffer rows count downwards: with a height of 960, y = 100
        // becomes row 859.
        int x = static_cast<int>(s.x), y = h_ - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < w_ && y >= 0 && y < h_ && s.z > 0) << "off screen";
        // EXPECT does not stop the function, so this guard keeps a point off screen from indexing
        // outside the buffer.
        if (pixels_.empty() || x < 0 || x >= w_ || y < 0 || y >= h_) return {0, 0, 0};
        // Four bytes per pixel: at width 540, x = 270 in row 859 starts at byte (859 * 540 + 270)
        // * 4 = 1856520.
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 4];
        return {p[0], p[1], p[2]};
    }

    engine::Window window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::vector<uint8_t> pixels_;
    int w_ = kW, h_ = kH;
};

TEST_F(WorldRenderTest, AHologramPieceAndAFinishedPieceLookDifferent) {
    Boot();
    BuildingItemData* frame = Part(BuildingUnlockedItem::Cloister_Frame);
    ASSERT_TRUE(frame->StartBuild());
    FactoryMgr::Instance().curFactoryInfo->GetBuildData();
    // Enough alloy to finish the piece at level 1 while the one at level 2 stays a hologram, so
    // one frame shows both.
    frame->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, 5, {});
    BuildingView* view = PartView(BuildingUnlockedItem::Cloister_Frame);
    ASSERT_NE(view, nullptr);
    LookAt(view->GetLevelPos(1));
    game->Step(30);  // past the bounce
    Rgb finished = At(view->GetLevelPos(1));
    Rgb hologram = At(view->GetLevelPos(2));
    EXPECT_GT(finished.Distance(hologram), 60)
        << "finished " << finished.r << "," << finished.g << "," << finished.b << " hologram " << hologram.r
        << "," << hologram.g << "," << hologram.b;
    EXPECT_GT(hologram.b, hologram.r) << "the construction hologram is cyan";
}

TEST_F(WorldRenderTest, ALiftStandsAtTheTopAfterItsRise) {
    Boot();
    LiftPlatformView* lift = Lift(FacilityType::AlloyPoint);
    ASSERT_NE(lift, nullptr);
    engine::Vec3 top = lift->transform().position() + engine::Vec3(0, 0.2f, 0);
    // The camera stays here for both samples, so the same spot is compared before and after the
    // rise.
    LookAt(top);
    // A built lift starts at the top with an empty rack: it sinks first, then climbs loaded.
    for (int i = 0; i < 30 * 60 && lift->State() != LiftPlatState::Up; ++i) game->Step();
    ASSERT_EQ(lift->State(), LiftPlatState::Up);
    Rgb below = At(top);
    // Long enough for the whole climb; the state check below confirms that the lift has arrived
    // and is unloading.
    game->StepSeconds(21);
    ASSERT_EQ(lift->State(), LiftPlatState::DownLoad);
    Rgb risen = At(top);
    EXPECT_GT(below.Distance(risen), 60);
    EXPECT_GT(risen.r, risen.b) << "the platform's alloy colour shows where the lift stands";
}

}  // namespace
