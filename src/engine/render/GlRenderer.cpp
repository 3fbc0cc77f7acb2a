/*
 * Brings up the GL backend, draws frames and reads them back. Init inspects the context, links the
 * programs and then lets the passes look them up; until it succeeds, RenderFrame and ReadPixels do
 * no drawing or reading. RenderFrame builds the render list once and wraps it with the cache and
 * the statistics in a GlFrame that the passes share. GL state carries over from pass to pass, so
 * their order matters.
 */
#include "engine/render/GlRenderer.h"

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlFrame.h"
#include "engine/scene/Camera.h"

namespace engine {
namespace {
// Software drivers, which are given their work in slices (see GlFrame).
bool IsSoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}
}  // namespace

bool GlRenderer::Init() {
    const GLubyte* version = glGetString(GL_VERSION);
    // glGetString returns null when no context is current, and no later GL call would work either.
    if (!version) {
        Log::Error("The GL renderer has no OpenGL context");
        return false;
    }
    std::string versionText = reinterpret_cast<const char*>(version);
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    std::string rendererText = rendererName ? reinterpret_cast<const char*>(rendererName) : "";
    Log::Info("GL " + versionText + " on " + rendererText);
    sliceFlushes_ = IsSoftwareRasteriser(rendererText);
    // The context decides the shader dialect: ES 3.00 on an ES context (phones, or a desktop test).
    gles_ = versionText.rfind("OpenGL ES", 0) == 0;
    // Linking comes first because the passes below copy program ids out of the cache.
    if (!cache_.LinkPrograms(gles_)) return false;
    batches_.Init(cache_);
    sky_.Init(cache_);
    opaque_.Init(cache_);
    particles_.Init(cache_);
    canvases_.Init(cache_);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("The GL renderer failed to set up (GL error " + std::to_string(err) + ")");
        return false;
    }
    ready_ = true;
    return true;
}

void GlRenderer::RenderFrame(int width, int height) {
    // Reset before the early return, so a skipped frame reports empty statistics instead of the
    // previous ones.
    stats_ = RenderStats{};
    if (!ready_ || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so settings left from the last frame
    // would leave part of the screen or the depth buffer uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    canvases_.Collect();

    Camera* cam = Camera::main();
    Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    list_.Build(width, height);
    list_.CountInto(stats_);
    GlFrame frame(width, height, list_, cache_, stats_, sliceFlushes_);
    Mat4 viewProj(1.0f);
    if (list_.hasCamera()) {
        viewProj = list_.view().viewProj;
        batches_.BeginFrame(frame);
        // A cached sky is a cheap copy and can go down first. The live sky costs far more per
        // pixel, so it waits until solid geometry has filled the depth buffer and can reject the
        // covered pixels.
        bool skyCached = sky_.Prepare(frame);
        if (skyCached) sky_.Draw(frame, true);
        opaque_.Draw(frame, batches_);
        if (!skyCached) sky_.Draw(frame, false);
        transparent_.Draw(frame, batches_);
        particles_.Draw(frame);
        glDisable(GL_CULL_FACE);
        canvases_.Draw(frame, viewProj, true);
    }

    // Let the driver start on the scene while the interface is set up.
    frame.Flush();
    // The interface lies over the scene whatever its depth. The state is set in full here because
    // without a camera none of the passes above ran.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    canvases_.Draw(frame, viewProj, false);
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

std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace engine
