#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlFrame.h"
#include "engine/render/ShaderCacheCheck.h"
#include "engine/scene/Camera.h"

namespace engine {
namespace {
// Software drivers, which are given their work in slices (see GlFrame).
bool IsSoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

// A software rasteriser fills about this many scene pixels in the frame's share of two cores; bigger
// targets draw the scene smaller and stretch it. Never below half: the picture would turn to mush.
constexpr float kSoftwareScenePixels = 540.0f * 960.0f * 0.56f;
constexpr float kMinScale = 0.25f, kMinAutoScale = 0.5f;

// What a share of a sliced picture hands the driver: a software rasteriser shades and bins triangles on
// the calling thread (about 25 a microsecond on a phone's share of two cores) and sets up each instanced
// draw there (about 15 µs). A GPU takes the lot in a couple of shares.
constexpr GlSlicedScene::Budget kSoftwareShare{4000, 12}, kShare{200000, 1000};

// A start-up frame spends at most this on warm-up draws (one step at least).
constexpr double kWarmBudgetSeconds = 0.008;
}  // namespace

bool GlRenderer::Init() {
    if (std::string error; !LoadGlEntryPoints(error)) {
        Log::Error("The GL renderer cannot start: " + error);
        return false;
    }
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        Log::Error("The GL renderer has no OpenGL context");
        return false;
    }
    std::string versionText = reinterpret_cast<const char*>(version);
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    std::string rendererText = rendererName ? reinterpret_cast<const char*>(rendererName) : "";
    Log::Info("GL " + versionText + " on " + rendererText);
    CheckShaderCache(versionText);
    software_ = IsSoftwareRasteriser(rendererText);
    sliceFlushes_ = software_;
    // The context decides the shader dialect: ES 3.00 on an ES context (phones, or a desktop test).
    gles_ = versionText.rfind("OpenGL ES", 0) == 0;
    if (!cache_.LinkPrograms(gles_)) return false;
    batches_.Init(cache_);
    sky_.Init(cache_);
    opaque_.Init(cache_);
    particles_.Init(cache_);
    canvases_.Init(cache_);
    target_.Init(cache_);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("The GL renderer failed to set up (GL error " + std::to_string(err) + ")");
        return false;
    }
    ready_ = true;
    warmStep_[0] = warmStep_[1] = 0;
    // SW_RENDER_SCALE sets the scene's scale by hand (0 or unset: chosen for the rasteriser).
    const char* env = std::getenv("SW_RENDER_SCALE");
    SetRenderScale(env && *env ? static_cast<float>(std::atof(env)) : 0.0f);
    return true;
}

void GlRenderer::SetRenderScale(float scale) {
    if (!(scale == 0.0f || (scale >= kMinScale && scale <= 1.0f))) {
        static bool logged = false;
        if (!logged)
            Log::Warning("Render scale " + std::to_string(scale) +
                         " is outside 0.25 to 1; the scene is drawn at 1");
        logged = true;
        scale = 1.0f;
    }
    requestedScale_ = scale;
    scale_ = scale > 0.0f ? scale : 1.0f;
}

float GlRenderer::SceneScale(int width, int height) const {
    if (requestedScale_ > 0.0f || !software_) return scale_;
    float pixels = static_cast<float>(width) * static_cast<float>(height);
    if (pixels <= kSoftwareScenePixels) return 1.0f;
    return std::max(kMinAutoScale, std::sqrt(kSoftwareScenePixels / pixels));
}

void GlRenderer::WarmStep(int step, GlFrame& scene) {
    switch (step) {
        case 1: opaque_.WarmUp(scene); break;
        case 2: batches_.WarmUp(scene); break;
        case 3: sky_.WarmUp(scene); break;
        case 4: particles_.WarmUp(); break;
        case 5: canvases_.WarmUp(true); break;
        default: break;
    }
}

void GlRenderer::WarmUp(GlFrame& scene, GLuint outer, bool scaled, int outerW, int outerH) {
    // Each kind of target has its variants, warmed once: a frame of the other kind now and then (a
    // time-lapse shot) must not warm everything up again.
    int& warmStep = warmStep_[scaled ? 1 : 0];
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (warmStep < kWarmSteps) {
        int step = warmStep++;
        if (step == 0) {
            // The overlay canvases go into the outer target (the scene target is stretched over it).
            if (scaled) target_.StretchTo(outer, outerW, outerH);
            canvases_.WarmUp(false);
            if (scaled) target_.Bind(scene.width, scene.height);
        } else {
            WarmStep(step, scene);
        }
        if (GLenum err = glGetError(); err != GL_NO_ERROR) {
            static bool logged = false;
            if (!logged)
                Log::Warning("A start-up draw failed (GL error " + std::to_string(err) +
                             "); its shaders are made when first used");
            logged = true;
        }
        if (std::chrono::duration<double>(Clock::now() - start).count() >= kWarmBudgetSeconds) break;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, scene.width, scene.height);
}

void GlRenderer::RenderFrame(int width, int height) {
    stats_ = RenderStats{};
    if (!ready_ || width <= 0 || height <= 0) return;
    GLint outerBinding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outerBinding);
    const auto outer = static_cast<GLuint>(outerBinding);
    // The scene's own size: the target's, or less where filling pixels is dear.
    float scale = SceneScale(width, height);
    int sceneW = width, sceneH = height;
    if (scale < 1.0f) {
        sceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        sceneH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    }
    bool scaled = sceneW != width || sceneH != height;
    if (scaled && !target_.Bind(sceneW, sceneH)) {
        static bool logged = false;
        if (!logged) Log::Warning("No off-screen target for the scene; it is drawn at full size");
        logged = true;
        scaled = false;
        sceneW = width, sceneH = height;
        glBindFramebuffer(GL_FRAMEBUFFER, outer);
    }
    glViewport(0, 0, sceneW, sceneH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    canvases_.Collect();

    // The projection follows the target's full size, so that a scaled scene is the same picture.
    list_.Build(width, height);
    list_.CountInto(stats_);
    GlFrame frame(sceneW, sceneH, list_, cache_, stats_, sliceFlushes_);
    warmScaled_ = scaled;
    if (!warmHeld_ && !warmedUp()) {
        RenderStats unused;
        GlFrame warm(sceneW, sceneH, list_, cache_, unused, false);
        WarmUp(warm, outer, scaled, width, height);
    }

    // After any warm-up draws: they leave nothing behind. A still sky's copy goes in first, in place of
    // the colour clear, and the opaque pass draws over it.
    const bool skyCached = list_.hasCamera() && sky_.Prepare(frame);
    const bool skyUnder = skyCached && sky_.CopyUnder(frame);
    Camera* cam = Camera::main();
    Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(skyUnder ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Mat4 viewProj(1.0f);
    if (list_.hasCamera()) {
        viewProj = list_.view().viewProj;
        batches_.BeginFrame(frame);
        opaque_.Draw(frame, batches_);
        if (!skyUnder) sky_.Draw(frame, skyCached);
        transparent_.Draw(frame, batches_);
        particles_.Draw(frame);
        glDisable(GL_CULL_FACE);
        canvases_.Draw(frame, viewProj, true);
    }

    // Let the driver start on the scene while the interface is set up.
    frame.Flush();
    if (scaled) target_.StretchTo(outer, width, height);
    GlFrame overlay(width, height, list_, cache_, stats_, sliceFlushes_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    canvases_.Draw(overlay, viewProj, false);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!ready_ || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!gles_) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL hands back the bottom row first, and the result starts at the top: with height 3, output
    // row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + y * row, raw.data() + (height - 1 - y) * row, row);
    return true;
}

bool GlRenderer::BeginSliced(int width, int height, size_t trianglesPerSlice) {
    GlSlicedScene::Budget budget = software_ ? kSoftwareShare : kShare;
    if (trianglesPerSlice > 0) budget.stillTriangles = trianglesPerSlice;
    return ready_ && sliced_.Begin(cache_, list_, width, height, budget);
}

bool GlRenderer::DrawSlice(bool& whole) {
    whole = false;
    return ready_ && sliced_.Step(cache_, list_, sliceFlushes_, whole);
}

std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace engine
