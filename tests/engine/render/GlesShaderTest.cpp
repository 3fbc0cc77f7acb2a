// The shaders must build for phones: the same renderer on an OpenGL ES 3.0 context, drawing a lit box.

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/window/Window.h"

using namespace engine;

TEST(GlesShaderTest, EveryProgramBuildsAsGlsl300EsAndDraws) {
    Window window;
    WindowOptions o;
    o.width = o.height = 64;
    o.hidden = true;
    o.vsync = false;
    o.gles = true;
    std::string error;
    if (!window.Open(o, error))
        GTEST_SKIP() << "no OpenGL ES 3.0 window (" << error << "); run under Xvfb with Mesa";
    auto renderer = CreateGlRenderer();
    ASSERT_TRUE(renderer->Init());
    EXPECT_STREQ(renderer->dialect(), "glsl300es");

    auto* cam = Scene::Current().CreateObject("Cam");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(Vec3(0, 0, -5));
    cam->AddComponent<Camera>()->background = Color{0, 0, 0, 1};
    Scene::Current().CreateObject("Sun")->AddComponent<Light>();
    auto* box = Scene::Current().CreateObject("Box")->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>();
    m->color = Color{0, 0, 1, 1};
    box->SetSharedMaterial(m);
    auto sky = std::make_shared<Material>();
    sky->shader = ShaderKind::Sky;
    sky->SetColor("_HorizonColor", Color{0.5f, 0.3f, 0.2f, 1});
    RenderSettings::SetSkybox(sky);
    // The first frame draws the box instanced; by the sixth it comes from its baked cell.
    for (int frame = 1; frame <= 6; ++frame) {
        renderer->RenderFrame(64, 64);
        if (frame != 1 && frame != 6) continue;
        EXPECT_EQ(renderer->stats().stillRenderers, frame == 1 ? 0 : 1);
        std::vector<uint8_t> px;
        ASSERT_TRUE(renderer->ReadPixels(64, 64, px));
        const uint8_t* c = &px[(32 * 64 + 32) * 4];
        EXPECT_GT(c[2], 150) << "frame " << frame;
        EXPECT_LT(c[0], 60) << "frame " << frame;
        const uint8_t* corner = &px[(32 * 64 + 1) * 4];  // the sky, through its cube map
        EXPECT_GT(corner[0], 40) << "frame " << frame;
    }
    Scene::Current().Clear();
    RenderSettings::SetSkybox(nullptr);
}
