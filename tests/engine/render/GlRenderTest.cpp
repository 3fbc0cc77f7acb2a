// Real frames through the GL backend in a hidden window; needs a display (Xvfb in CI).

#include <gtest/gtest.h>

#include "support/GlTestWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlRenderer.h"
#include "engine/render/GlSkyPass.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

constexpr int kSize = 96;

struct Rgba {
    int r, g, b, a;
};

class GlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skipReason_ = OpenGlTestWindow("render test", kSize, kSize, window_, renderer_);
    }
    static void TearDownTestSuite() { CloseGlTestWindow(window_, renderer_); }
    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        auto* cam = Scene::Current().CreateObject("Cam");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(Vec3(0, 0, -5));
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40;
        camera->background = Color{0, 0, 0, 1};
        auto* sun = Scene::Current().CreateObject("Sun");
        sun->transform().SetEulerAngles(Vec3(0, 0, 0));  // shines along +z, onto the faces seen by the camera
        light = sun->AddComponent<Light>();
        light->color = Color{1, 1, 1, 1};
        light->intensity = 1.0f;
        light->ambient = Color{0.1f, 0.1f, 0.1f, 1};
    }
    void TearDown() override {
        Scene::Current().Clear();
        RenderSettings::SetSkybox(nullptr);
    }

    MeshRenderer* AddBox(Vec3 pos, Color color, ShaderKind shader = ShaderKind::Lit) {
        auto* go = Scene::Current().CreateObject("Box");
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(PrimitiveKind::Box, Vec3(1.5f));
        auto m = std::make_shared<Material>();
        m->shader = shader;
        m->color = color;
        r->SetSharedMaterial(m);
        return r;
    }
    std::vector<uint8_t> Frame() {
        renderer_->RenderFrame(kSize, kSize);
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer_->ReadPixels(kSize, kSize, px));
        window_->SwapBuffers();
        return px;
    }
    static Rgba At(const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    Camera* camera = nullptr;
    Light* light = nullptr;
    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string skipReason_;
};

}  // namespace

TEST_F(GlRenderTest, LitBoxFacingTheLightIsBrightAndTheBackgroundStaysClear) {
    AddBox(Vec3(0), Color{1, 0, 0, 1});
    auto px = Frame();
    Rgba centre = At(px, kSize / 2, kSize / 2);
    Rgba corner = At(px, 2, 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    EXPECT_LT(corner.r + corner.g + corner.b, 10);
    EXPECT_EQ(renderer_->stats().meshRenderers, 1);

    // Turned away from the light, only the ambient term is left.
    light->transform().SetEulerAngles(Vec3(0, 180, 0));
    Rgba dark = At(Frame(), kSize / 2, kSize / 2);
    EXPECT_GT(dark.r, 10);
    EXPECT_LT(dark.r, 60);
}

TEST_F(GlRenderTest, TranslucentBoxBlendsOverTheOpaqueOne) {
    AddBox(Vec3(0, 0, 1), Color{1, 0, 0, 1});
    AddBox(Vec3(0, 0, -1.5f), Color{0, 0, 1, 0.5f});
    Rgba c = At(Frame(), kSize / 2, kSize / 2);
    EXPECT_NEAR(c.r, 128, 30);  // half the red behind
    EXPECT_NEAR(c.b, 128, 30);  // half the blue in front
    EXPECT_LT(c.g, 60);         // only the highlight
}

TEST_F(GlRenderTest, ThousandsOfBoxesGoInFewInstancedCalls) {
    auto shared = std::make_shared<Material>();
    shared->color = Color{0, 1, 0, 1};
    for (int i = 0; i < 2000; ++i) {
        auto* r = AddBox(Vec3((i % 50) * 0.05f - 1.2f, (i / 50) * 0.05f - 1.0f, 3), Color{});
        r->SetMesh(PrimitiveKind::Box, Vec3(0.04f));
        r->SetSharedMaterial(shared);
    }
    AddBox(Vec3(0, 0, -9), Color{1, 0, 0, 1});    // behind the camera
    AddBox(Vec3(40, 0, 3), Color{1, 0, 0, 1});    // far off to the side
    AddBox(Vec3(3.4f, 0, 3), Color{1, 0, 0, 1});  // centre outside, a corner still in view
    Frame();
    EXPECT_EQ(renderer_->stats().instances, 2001);
    EXPECT_EQ(renderer_->stats().culled, 2);
    EXPECT_LE(renderer_->stats().drawCalls, 2);
}

TEST_F(GlRenderTest, SkyTurnsWithRotationAndBrightensWithExposure) {
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    sky->SetColor("_TopColor", Color{0.1f, 0.2f, 0.6f, 1});
    sky->SetColor("_HorizonColor", Color{0.3f, 0.1f, 0.4f, 1});
    sky->SetFloat("_Exposure", 1.0f);
    RenderSettings::SetSkybox(sky);
    auto sum = [](const std::vector<uint8_t>& px) {
        long s = 0;
        for (size_t i = 0; i < px.size(); i += 4) s += px[i] + px[i + 1] + px[i + 2];
        return s;
    };
    auto base = Frame();
    sky->SetFloat("_Exposure", 2.0f);
    auto bright = Frame();
    EXPECT_GT(sum(bright), sum(base) * 3 / 2);
    sky->SetFloat("_Exposure", 1.0f);
    sky->SetFloat("_Rotation", 90.0f);
    auto turned = Frame();
    long diff = 0;
    for (size_t i = 0; i < base.size(); ++i) diff += std::abs(int(base[i]) - int(turned[i]));
    EXPECT_GT(diff, 1000);  // the stars and the nebula moved

    // A sky that stays the same is drawn from its cached copy from the third frame on: the same picture,
    // with a box in front of it still in front.
    AddBox(Vec3(0), Color{1, 0, 0, 1});
    sky->SetFloat("_Rotation", 91.0f);
    auto first = Frame();  // drawn directly: the sky changed
    for (int i = 0; i < 3; ++i) {
        auto still = Frame();
        long change = 0;
        for (size_t p = 0; p < first.size(); ++p) change += std::abs(int(first[p]) - int(still[p]));
        EXPECT_LT(change, static_cast<long>(first.size())) << "frame " << i;
        EXPECT_GT(At(still, kSize / 2, kSize / 2).r, 200);
    }
}

// The sky's gradient and nebula come from a cube map baked in the sky's unturned frame. Turned, seen from
// any side, brightened or recoloured, a frame through the cube must match the sky worked out per pixel.
TEST_F(GlRenderTest, SkyThroughTheCubeMatchesTheSkyDrawnPerPixel) {
    const int defaultCube = GlSkyPass::cubeSize();
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    sky->SetColor("_NebulaColor", Color{0.6f, 0.3f, 0.8f, 1});
    sky->SetFloat("_Rotation", 37.0f);
    sky->SetFloat("_Exposure", 1.3f);
    RenderSettings::SetSkybox(sky);
    auto drawn = [&](int cubeSize) {
        GlSkyPass::SetCubeSize(cubeSize);
        return Frame();
    };
    // Mean difference per channel, and the pixels off by more than a few levels.
    auto compare = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, double& mean, int& off) {
        long total = 0;
        off = 0;
        for (size_t p = 0; p < a.size(); p += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                int e = std::abs(int(a[p + c]) - int(b[p + c]));
                total += e;
                d = std::max(d, e);
            }
            off += d > 4;
        }
        mean = double(total) / (a.size() / 4 * 3);
    };
    auto expectMatch = [&](const char* what) {
        SCOPED_TRACE(what);
        auto reference = drawn(0);
        auto cubed = drawn(defaultCube);
        double mean = 0;
        int off = 0;
        compare(reference, cubed, mean, off);
        EXPECT_LT(mean, 0.5);
        EXPECT_LE(off, kSize * kSize / 200);
        return cubed;
    };

    const Vec3 views[] = {{0, 0, 0}, {-70, 0, 0}, {60, 45, 0}, {10, 135, 0}};
    std::vector<uint8_t> base;
    for (const Vec3& euler : views) {
        camera->transform().SetEulerAngles(euler);
        base = expectMatch("view");
    }
    // Steady for a few frames, so that any still copy is in use when the sky changes.
    for (int i = 0; i < 3; ++i) Frame();

    sky->SetFloat("_Exposure", 0.7f);
    auto dimmer = Frame();
    double mean = 0;
    int off = 0;
    compare(base, dimmer, mean, off);
    EXPECT_GT(mean, 2.0) << "the new exposure shows at once";
    expectMatch("exposure");

    for (int i = 0; i < 3; ++i) Frame();
    sky->SetColor("_NebulaColor", Color{0.2f, 0.9f, 0.3f, 1});
    sky->SetColor("_HorizonColor", Color{0.4f, 0.2f, 0.1f, 1});
    auto recoloured = Frame();
    compare(dimmer, recoloured, mean, off);
    EXPECT_GT(mean, 2.0) << "the cube is baked again in the new colours";
    expectMatch("colours");
    GlSkyPass::SetCubeSize(defaultCube);
}

TEST_F(GlRenderTest, ParticlesAndOverlayCanvasesReachTheFrame) {
    auto* go = Scene::Current().CreateObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->speed = 0;
    ps->startSize = 2.5f;
    ps->endSize = 2.5f;
    ps->startColor = ps->endColor = Color{1, 1, 0, 1};
    ps->Emit(1);
    Rgba spark = At(Frame(), kSize / 2, kSize / 2);
    EXPECT_GT(spark.r, 150);
    EXPECT_GT(spark.g, 150);

    // A white quad in the overlay's bottom-left quarter with a sprite, left texel red; and a glyph-style
    // coverage quad (A8) in the top-right quarter tinted green, clipped to its left half.
    Texture tex(2, 1);
    tex.pixels = {255, 0, 0, 255, 255, 255, 255, 255};
    ui::UiTexture glyphs;
    glyphs.width = glyphs.height = 1;
    glyphs.pixels = {255};
    glyphs.id = 1;
    ui::CanvasDraw canvas;
    canvas.screenWidth = canvas.screenHeight = kSize;
    float h = kSize / 2.0f;
    Color w{1, 1, 1, 1}, g{0, 1, 0, 1};
    canvas.vertices = {{{0, 0}, {0, 0}, w},         {{h, 0}, {1, 0}, w},    {{h, h}, {1, 1}, w},
                       {{0, h}, {0, 1}, w},         {{h, h}, {0, 0}, g},    {{2 * h, h}, {1, 0}, g},
                       {{2 * h, 2 * h}, {1, 1}, g}, {{h, 2 * h}, {0, 1}, g}};
    canvas.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    canvas.commands.push_back(ui::UiDrawCommand{nullptr, &tex, 0, 6});
    canvas.commands.push_back(ui::UiDrawCommand{&glyphs, nullptr, 6, 6, true, h, h, h / 2, h});
    Renderer::SetCanvasSource([&](std::vector<ui::CanvasDraw>& out) { out.push_back(canvas); });
    ps->Clear();
    auto px = Frame();
    Renderer::SetCanvasSource({});
    Rgba left = At(px, 4, kSize - 10);  // bottom-left, left texel
    Rgba right = At(px, kSize / 2 - 4, kSize - 10);
    Rgba outside = At(px, kSize - 4, kSize - 4);  // bottom-right quarter: nothing drawn
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 60);
    EXPECT_GT(right.g, 200);
    Rgba glyph = At(px, h + 8, 8);        // top-right quarter, inside the clip
    Rgba clipped = At(px, kSize - 8, 8);  // top-right quarter, cut by the clip
    EXPECT_GT(glyph.g, 200);
    EXPECT_LT(glyph.r, 30);
    EXPECT_LT(clipped.g, 10);
    EXPECT_LT(outside.r + outside.g + outside.b, 10);
}

TEST_F(GlRenderTest, WorldSpaceCanvasAndTrailAreDrawnInTheScene) {
    // A 2 × 2 world-unit panel facing the camera, two units in front of it, behind an opaque box on its
    // left half: the box must hide that half (world canvases are depth-tested against the scene).
    ui::CanvasDraw panel;
    panel.worldSpace = true;
    panel.model = glm::translate(Mat4(1.0f), Vec3(0, 0, -3));
    Color m{1, 0, 1, 1};
    panel.vertices = {{{-1, -1}, {0, 0}, m}, {{1, -1}, {1, 0}, m}, {{1, 1}, {1, 1}, m}, {{-1, 1}, {0, 1}, m}};
    panel.indices = {0, 1, 2, 0, 2, 3};
    panel.commands.push_back(ui::UiDrawCommand{nullptr, nullptr, 0, 6});
    auto* box = AddBox(Vec3(-0.3f, 0, -3.5f), Color{0, 1, 0, 1});
    box->SetMesh(PrimitiveKind::Box, Vec3(0.6f, 0.6f, 0.2f));
    Renderer::SetCanvasSource([&](std::vector<ui::CanvasDraw>& out) { out.push_back(panel); });
    auto px = Frame();
    Renderer::SetCanvasSource({});
    // The scene's x axis points right on screen, as the camera looks along +z.
    Rgba right = At(px, kSize / 2 + 14, kSize / 2);
    Rgba hidden = At(px, kSize / 2 - 14, kSize / 2);
    EXPECT_GT(right.r, 200);
    EXPECT_GT(right.b, 200);
    EXPECT_GT(hidden.g, 150);
    EXPECT_LT(hidden.r, 60);

    Scene::Current().Clear();
    SetUp();
    auto* go = Scene::Current().CreateObject("Comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 5;
    trail->startWidth = trail->endWidth = 0.6f;
    trail->startColor = trail->endColor = Color{0, 1, 1, 1};
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i <= 20; ++i) {
        go->transform().SetPosition(Vec3(-1.5f + 0.15f * i, 0, 0));
        trail->Advance(0.01f);
    }
    Rgba streak = At(Frame(), kSize / 2, kSize / 2);
    EXPECT_GT(streak.g, 120);
    EXPECT_GT(streak.b, 120);
    EXPECT_LT(streak.r, 40);
}

// Renderers that stay put are baked into world-space cells after a few frames. Seen from any side, and
// through either projection, a baked frame must match the instanced one it replaces.
TEST_F(GlRenderTest, StillObjectsAreBakedAndLookAsTheyDidInstanced) {
    struct View {
        const char* name;
        Vec3 position, euler;
        bool orthographic;
    };
    const View views[] = {
        {"front", {0, 0, -5}, {0, 0, 0}, false},      {"above", {0, 9, 2.5f}, {90, 0, 0}, false},
        {"below", {0, -9, 2.5f}, {-90, 0, 0}, false}, {"side", {-9, 0, 2.5f}, {0, 90, 0}, false},
        {"slant", {4, 5, -4}, {35, -30, 0}, false},   {"orthographic", {0, 0, -5}, {20, 10, 0}, true},
    };
    float shade = 1.0f;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        // A new shade each round, so that nothing is taken for still from the round before.
        shade -= 0.02f;
        TearDown();
        SetUp();
        camera->transform().SetPosition(v.position);
        camera->transform().SetEulerAngles(v.euler);
        camera->orthographic = v.orthographic;
        camera->orthographicSize = 3;
        light->transform().SetEulerAngles(Vec3(40, 30, 0));
        AddBox(Vec3(-1, 0, 2), Color{shade, 0.2f, 0.2f, 1});
        AddBox(Vec3(1, 0.3f, 2), Color{0.2f, 1, 0.2f, 1})->transform().SetEulerAngles(Vec3(0, 30, 10));
        auto* tall = AddBox(Vec3(0, -0.8f, 3.5f), Color{0.2f, 0.4f, 1, 1}, ShaderKind::Unlit);
        tall->SetMesh(PrimitiveKind::Box, Vec3(0.5f, 2, 0.5f));
        AddBox(Vec3(0, 1, 3), Color{1, 1, 0.3f, 1})->SetMesh(PrimitiveKind::Cylinder, Vec3(1, 0.6f, 1));

        auto instanced = Frame();
        EXPECT_EQ(renderer_->stats().stillRenderers, 0);
        std::vector<uint8_t> baked;
        for (int i = 0; i < 8 && renderer_->stats().stillRenderers < 4; ++i) baked = Frame();
        ASSERT_EQ(renderer_->stats().stillRenderers, 4);
        int lit = 0, differing = 0;
        for (size_t p = 0; p < baked.size(); p += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(baked[p + c] - instanced[p + c]));
            differing += d > 8;
            lit += baked[p] + baked[p + 1] + baked[p + 2] > 30;
        }
        EXPECT_GT(lit, 150);
        EXPECT_LE(differing, kSize * kSize / 200);  // edge pixels only
    }
}

TEST_F(GlRenderTest, AStillObjectThatChangesShowsTheChangeInTheNextFrame) {
    MeshRenderer* box = AddBox(Vec3(0), Color{1, 0, 0, 1});
    for (int i = 0; i < 8; ++i) Frame();
    ASSERT_EQ(renderer_->stats().stillRenderers, 1);

    box->transform().SetPosition(Vec3(1.6f, 0, 0));
    auto moved = Frame();
    EXPECT_EQ(renderer_->stats().stillRenderers, 0);
    EXPECT_LT(At(moved, kSize / 2, kSize / 2).r, 10);
    EXPECT_GT(At(moved, kSize / 2 + 35, kSize / 2).r, 150);

    for (int i = 0; i < 8; ++i) Frame();
    box->sharedMaterial()->color = Color{0, 0, 1, 1};
    Rgba recoloured = At(Frame(), kSize / 2 + 35, kSize / 2);
    EXPECT_LT(recoloured.r, 40);
    EXPECT_GT(recoloured.b, 150);

    for (int i = 0; i < 8; ++i) Frame();
    ASSERT_EQ(renderer_->stats().stillRenderers, 1);
    box->gameObject().SetActive(false);
    EXPECT_LT(At(Frame(), kSize / 2 + 35, kSize / 2).b, 10);
    EXPECT_EQ(renderer_->stats().stillCells, 0);
}

// A sky that stands still is copied from its cached picture after the opaque pass, depth-tested: the
// copied frames are the live one byte for byte, boxes in front, translucent and opaque, included.
TEST_F(GlRenderTest, StillSkyCopyIsTheLiveSkyBehindTheScene) {
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    sky->SetFloat("_Rotation", 20.0f);
    RenderSettings::SetSkybox(sky);
    AddBox(Vec3(-0.8f, 0, 0), Color{0.9f, 0.2f, 0.1f, 1});
    AddBox(Vec3(0.8f, 0.3f, -1), Color{0.1f, 0.3f, 0.9f, 0.5f});
    auto live = Frame();
    Frame();                   // the same sky twice: its copy is made
    EXPECT_EQ(Frame(), live);  // and drawn from
    EXPECT_EQ(Frame(), live);
    sky->SetFloat("_Rotation", 21.0f);
    EXPECT_NE(Frame(), live) << "a turned sky is drawn anew";
}

// The scene at a render scale: 1 is the frame as it always was; below 1 the scene is drawn smaller and
// stretched, while the interface stays sharp; out-of-range scales draw at 1.
TEST_F(GlRenderTest, RenderScaleShrinksOnlyTheScene) {
    AddBox(Vec3(0), Color{0.9f, 0.9f, 0.2f, 1});
    // A one-pixel-wide white column of the interface at x = 10.
    ui::CanvasDraw canvas;
    canvas.screenWidth = canvas.screenHeight = kSize;
    Color w{1, 1, 1, 1};
    canvas.vertices = {
        {{10, 0}, {0, 0}, w}, {{11, 0}, {0, 0}, w}, {{11, kSize}, {0, 0}, w}, {{10, kSize}, {0, 0}, w}};
    canvas.indices = {0, 1, 2, 0, 2, 3};
    canvas.commands.push_back(ui::UiDrawCommand{nullptr, nullptr, 0, 6});
    Renderer::SetCanvasSource([&](std::vector<ui::CanvasDraw>& out) { out.push_back(canvas); });
    renderer_->SetRenderScale(1.0f);
    auto full = Frame();
    renderer_->SetRenderScale(0.0f);  // a small target: the automatic choice is 1 too
    EXPECT_EQ(Frame(), full);
    for (float bad : {2.0f, -1.0f, 0.1f, std::nanf("")}) {
        renderer_->SetRenderScale(bad);
        EXPECT_EQ(renderer_->renderScale(), 1.0f);
        EXPECT_EQ(Frame(), full);
    }
    renderer_->SetRenderScale(0.5f);
    auto half = Frame();
    renderer_->SetRenderScale(0.0f);
    Renderer::SetCanvasSource({});
    long diff = 0;
    int differing = 0;
    for (size_t i = 0; i < full.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(full[i + c]) - int(half[i + c])));
        diff += d;
        differing += d > 0;
    }
    EXPECT_GT(differing, 0) << "drawn smaller";
    EXPECT_LT(double(diff) / (kSize * kSize), 8.0) << "yet the same picture";
    for (int y : {5, kSize / 2, kSize - 5}) {
        Rgba ui = At(half, 10, y), beside = At(half, 12, y);
        EXPECT_EQ(ui.r + ui.g + ui.b, 3 * 255) << "the interface is drawn at full size";
        EXPECT_LT(beside.r, 60);
    }
}

// Every program is linked at start-up and first drawn in each of its states by the warm-up: frames of
// every kind link nothing more.
TEST_F(GlRenderTest, FramesOfEveryKindLinkNoProgram) {
    const int links = renderer_->programLinks();
    EXPECT_GT(links, 0);
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    RenderSettings::SetSkybox(sky);
    AddBox(Vec3(-0.8f, 0, 0), Color{0.9f, 0.2f, 0.1f, 1});
    AddBox(Vec3(0.8f, 0, 0), Color{0.1f, 0.3f, 0.9f, 0.5f});
    AddBox(Vec3(0, 1, 0), Color{0.3f, 0.9f, 1, 1}, ShaderKind::Hologram);
    auto* ps = Scene::Current().CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Emit(3);
    for (int i = 0; i < 8; ++i) {
        sky->SetFloat("_Rotation", i < 4 ? float(i) : 4.0f);  // turning, then still
        Frame();
    }
    EXPECT_EQ(renderer_->programLinks(), links);
    EXPECT_TRUE(renderer_->warmedUp());
}

// A lone frame of another size between window frames (a time-lapse shot) is drawn with the live sky and
// leaves the window's copy of a turning sky as it was; a sky changed meanwhile is drawn anew.
TEST_F(GlRenderTest, ALoneFrameOfAnotherSizeLeavesTheSkyCopyAlone) {
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    RenderSettings::SetSkybox(sky);
    AddBox(Vec3(-0.8f, 0, 0), Color{0.9f, 0.2f, 0.1f, 1});
    auto shot = [&] {
        renderer_->RenderFrame(kSize / 2, kSize / 3);
        window_->SwapBuffers();
    };
    float turn = 0;
    auto step = [&] { sky->SetFloat("_Rotation", turn += 0.01f); };
    auto still = [&] {  // after a quick turn, the copy made whole and its bands counted from the start
        sky->SetFloat("_Rotation", 10.0f);
        Frame();
        sky->SetFloat("_Rotation", turn = 20.0f);
        Frame();
        Frame();
    };
    // Turning slowly, with and without a shot between the frames: the same pictures.
    std::vector<std::vector<uint8_t>> plain, withShots;
    still();
    for (int i = 0; i < 8; ++i) step(), plain.push_back(Frame());
    still();
    for (int i = 0; i < 8; ++i) {
        if (i % 3 == 2) shot();
        step();
        withShots.push_back(Frame());
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(withShots[i], plain[i]) << "frame " << i;
    auto before = Frame();
    shot();
    sky->SetFloat("_Rotation", 90.0f);
    EXPECT_NE(Frame(), before) << "a sky turned during the shot is drawn anew";
}

// A frame into a target of the other kind now and then (a time-lapse shot at scale 1 between scaled
// frames) warms that kind up once; going back and forth warms nothing again.
TEST_F(GlRenderTest, FramesThatSwitchTargetsWarmEachKindOnce) {
    auto* gl = dynamic_cast<GlRenderer*>(renderer_);
    ASSERT_NE(gl, nullptr);
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    RenderSettings::SetSkybox(sky);
    AddBox(Vec3(0), Color{0.9f, 0.2f, 0.1f, 1});
    auto both = [&] {
        for (float scale : {1.0f, 0.5f}) {
            renderer_->SetRenderScale(scale);
            for (int i = 0; i < 8 && (i == 0 || !renderer_->warmedUp()); ++i) Frame();
            EXPECT_TRUE(renderer_->warmedUp()) << scale;
        }
    };
    both();
    const int steps = gl->warmUpSteps();
    for (int i = 0; i < 3; ++i) both();
    renderer_->SetRenderScale(0.0f);
    EXPECT_EQ(gl->warmUpSteps(), steps);
}

// A held warm-up makes no draws however many frames go by, and once let go it is done within a few frames.
TEST_F(GlRenderTest, AHeldWarmUpWaitsUntilLetGo) {
    ASSERT_TRUE(renderer_->Init());  // a warm-up from the start, whatever ran before in this process
    renderer_->HoldWarmUp(true);
    AddBox(Vec3(0, 0, 0), Color{0.9f, 0.2f, 0.1f, 1});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(renderer_->warmedUp());
    renderer_->HoldWarmUp(false);
    for (int i = 0; i < 10 && !renderer_->warmedUp(); ++i) Frame();
    EXPECT_TRUE(renderer_->warmedUp());
}

// A sky that turns and brightens slowly is drawn from its copy, renewed one band of rows a frame: every
// row of such a frame is that row of the live sky of this frame or of one of the three before (within a
// level: the rasteriser rounds a scissored draw a hair differently), and a quick turn is drawn live.
TEST_F(GlRenderTest, ASlowlyTurningSkyFromItsBandedCopyIsTheRecentLiveSky) {
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    RenderSettings::SetSkybox(sky);
    AddBox(Vec3(0), Color{0.9f, 0.2f, 0.1f, 1});
    for (int i = 0; i < 4; ++i) Frame();  // the box baked still, as it stays
    auto run = [&](bool banded, std::vector<int>& draws) {
        GlSkyPass::SetTurnCached(banded);
        sky->SetFloat("_Rotation", 200.0f);  // far from the last run: drawn afresh
        Frame();
        std::vector<std::vector<uint8_t>> frames;
        for (int i = 0; i < 12; ++i) {
            sky->SetFloat("_Rotation", 10.0f + 0.015f * i);
            sky->SetFloat("_Exposure", 1.0f + 0.004f * i);
            frames.push_back(Frame());
            draws.push_back(renderer_->stats().drawCalls);
        }
        return frames;
    };
    std::vector<int> liveDraws, bandedDraws;
    auto live = run(false, liveDraws);
    auto banded = run(true, bandedDraws);
    GlSkyPass::SetTurnCached(true);
    const size_t row = kSize * 4;
    int stale = 0;
    for (size_t f = 0; f < live.size(); ++f) {
        for (size_t y = 0; y < kSize; ++y) {
            int age = -1;
            for (size_t back = 0; back < 4 && back <= f && age < 0; ++back)
                if (std::equal(banded[f].begin() + y * row, banded[f].begin() + (y + 1) * row,
                               live[f - back].begin() + y * row,
                               [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 1; }))
                    age = static_cast<int>(back);
            EXPECT_GE(age, 0) << "frame " << f << ", row " << y;
            stale += age > 0;
        }
    }
    EXPECT_GT(stale, 0) << "some rows come from the copy";
    // From the second slow frame on, the sky comes from the copy: a band and the copy, one draw more.
    for (size_t f = 2; f < liveDraws.size(); ++f) EXPECT_EQ(bandedDraws[f], liveDraws[f] + 1) << f;

    sky->SetFloat("_Rotation", 30.0f);  // a quick turn
    auto quick = Frame();
    GlSkyPass::SetTurnCached(false);
    sky->SetFloat("_Rotation", 200.0f);
    Frame();
    sky->SetFloat("_Rotation", 30.0f);
    EXPECT_EQ(Frame(), quick) << "drawn live";
    GlSkyPass::SetTurnCached(true);
}
