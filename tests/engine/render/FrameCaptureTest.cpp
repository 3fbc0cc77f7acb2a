// The off-screen capture through the GL backend in a hidden window (Xvfb in CI): a picture drawn a share a
// frame is the one drawn whole, and a scene torn down mid-picture is survived or dropped cleanly.

#include <gtest/gtest.h>

#include "support/GlTestWindow.h"

#include <cstdlib>

#include "engine/render/FrameCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

constexpr int kView = 96, kW = 90, kH = 160;

class FrameCaptureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skip_ = OpenGlTestWindow("capture test", kView, kView, window_, renderer_);
    }
    static void TearDownTestSuite() { CloseGlTestWindow(window_, renderer_); }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        Build(Color{0.9f, 0.5f, 0.2f, 1});
    }
    void TearDown() override {
        capture_.Release();
        Scene::Current().Clear();
    }

    // A station of boxes in rows, lit, seen from above at a slant; still long enough to be baked.
    void Build(Color color) {
        auto* cam = Scene::Current().CreateObject("Cam");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(Vec3(0, 40, -40));
        cam->transform().SetEulerAngles(Vec3(45, 0, 0));
        auto* c = cam->AddComponent<Camera>();
        c->fieldOfView = 45;
        c->background = Color{0.02f, 0.02f, 0.1f, 1};
        auto* sun = Scene::Current().CreateObject("Sun");
        sun->transform().SetEulerAngles(Vec3(50, 30, 0));
        sun->AddComponent<Light>()->intensity = 1.0f;
        auto mat = std::make_shared<Material>();
        mat->color = color;
        for (int i = 0; i < 1600; ++i) {
            auto* go = Scene::Current().CreateObject("Part");
            go->transform().SetPosition(Vec3((i % 40) - 20.0f, 0, (i / 40) - 20.0f));
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetMesh(PrimitiveKind::Box, Vec3(0.8f, 0.5f + 0.2f * static_cast<float>(i % 4), 0.8f));
            r->SetSharedMaterial(mat);
        }
        // Machines that never stand still, each with a material of its own: drawn instanced.
        movers_.clear();
        for (int i = 0; i < 40; ++i) {
            auto* go = Scene::Current().CreateObject("Mover");
            go->transform().SetPosition(Vec3((i % 8) * 4.0f - 14.0f, 2.0f, (i / 8) * 6.0f - 12.0f));
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetMesh(PrimitiveKind::Sphere, Vec3(1.6f));
            auto own = std::make_shared<Material>();
            own->color = Color{0.3f, 0.6f, 1.0f, 1};
            r->SetSharedMaterial(own);
            movers_.push_back(go);
        }
        for (int i = 0; i < 6; ++i) PlayerFrame();
    }
    void PlayerFrame() {
        // A wiggle too small to see, enough to keep them from being baked.
        for (GameObject* m : movers_) {
            Vec3 p = m->transform().position();
            p.y = p.y > 2.0f ? 2.0f : 2.0005f;
            m->transform().SetPosition(p);
        }
        renderer_->RenderFrame(kView, kView);
        window_->SwapBuffers();
    }
    // Frames of play until the picture under way has come back (at most 60).
    std::vector<uint8_t> Finish(int* frames = nullptr) {
        std::vector<uint8_t> px;
        int w = 0, h = 0, n = 0;
        while (!capture_.Take(px, w, h) && n < 60) {
            PlayerFrame();
            capture_.Continue(*renderer_);
            ++n;
        }
        if (frames) *frames = n;
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }

    FrameCapture capture_;
    std::vector<GameObject*> movers_;
    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string skip_;
};

// Mean difference per channel, and the share of pixels that are not the background.
void Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, double& meanDiff, double& lit) {
    double sum = 0;
    size_t litCount = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i + c]) - int(b[i + c]));
        litCount += a[i] > 60;
    }
    meanDiff = sum / (a.size() / 4 * 3);
    lit = static_cast<double>(litCount) / (a.size() / 4);
}

}  // namespace

TEST_F(FrameCaptureTest, APictureDrawnAShareAFrameIsTheOneDrawnWhole) {
    ASSERT_TRUE(capture_.Capture(*renderer_, kW, kH, false));
    const std::vector<uint8_t> whole = Finish();
    ASSERT_EQ(whole.size(), size_t{kW} * kH * 4);

    capture_.SetSliceTriangles(1500);
    ASSERT_TRUE(capture_.Capture(*renderer_, kW, kH, true));
    EXPECT_TRUE(capture_.drawing());
    EXPECT_FALSE(capture_.Capture(*renderer_, kW, kH, true)) << "one picture at a time";
    int frames = 0;
    const std::vector<uint8_t> sliced = Finish(&frames);
    ASSERT_EQ(sliced.size(), whole.size());
    EXPECT_GE(capture_.shares(), 5) << "the station is drawn over several frames";
    EXPECT_GE(frames, capture_.shares() - 1);

    double diff = 0, lit = 0;
    Compare(sliced, whole, diff, lit);
    EXPECT_GT(lit, 0.2) << "the station fills the picture";
    EXPECT_LT(diff, 2.0) << "the same picture, up to rounding";
}

TEST_F(FrameCaptureTest, AWorldChangedMidPictureIsSurvivedOrDroppedCleanly) {
    capture_.SetSliceTriangles(1500);
    // Half the station gone after the first share, and a machine with its own material after every
    // share: the cells gone are left out, and nothing kept for a later share dangles.
    ASSERT_TRUE(capture_.Capture(*renderer_, kW, kH, true));
    std::vector<GameObject*> parts;
    for (MeshRenderer* r : MeshRenderer::All())
        if (r->gameObject().name() == "Part") parts.push_back(&r->gameObject());
    for (size_t i = 0; i < parts.size(); i += 2) Scene::Current().DestroyImmediate(parts[i]);
    std::vector<uint8_t> survived;
    int w = 0, h = 0;
    for (int n = 0; n < 60 && !capture_.Take(survived, w, h); ++n) {
        PlayerFrame();
        capture_.Continue(*renderer_);
        if (capture_.drawing() && !movers_.empty()) {
            Scene::Current().DestroyImmediate(movers_.back());
            movers_.pop_back();
        }
    }
    EXPECT_EQ(survived.size(), size_t{kW} * kH * 4);
    EXPECT_LT(movers_.size(), 38u) << "machines went while the picture was drawn";

    // A new world mid-picture: the partial one is dropped and never arrives.
    ASSERT_TRUE(capture_.Capture(*renderer_, kW, kH, true));
    Scene::Current().Clear();
    Build(Color{0.2f, 0.9f, 0.3f, 1});
    capture_.Cancel(*renderer_);
    EXPECT_FALSE(capture_.pending());
    std::vector<uint8_t> px;
    PlayerFrame();
    capture_.Continue(*renderer_);
    EXPECT_FALSE(capture_.Take(px, w, h));

    // The next picture is of the new world: green, not orange.
    ASSERT_TRUE(capture_.Capture(*renderer_, kW, kH, true));
    px = Finish();
    ASSERT_EQ(px.size(), size_t{kW} * kH * 4);
    w = h = 0;
    long red = 0, green = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) red += px[i], green += px[i + 1];
    EXPECT_GT(green, red);
}
