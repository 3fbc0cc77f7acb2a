#include "engine/render/FrameCapture.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"

namespace engine {

FrameCapture::~FrameCapture() { Release(); }

void FrameCapture::Release() {
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
    fence_ = nullptr;
    if (pbo_) glDeleteBuffers(1, &pbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    pbo_ = fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool FrameCapture::MakeTarget(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glGenBuffers(1, &pbo_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) {
        Log::Warning("The off-screen capture target cannot be made; no frames are captured");
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool FrameCapture::Capture(Renderer& renderer, int width, int height) {
    if (fence_ || width <= 0 || height <= 0 || !MakeTarget(width, height)) return false;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The scene alone: the player's interface has no place in the recording.
    const Renderer::CanvasPointerSource pointers = Renderer::canvasPointerSource();
    const Renderer::CanvasSource copies = Renderer::canvasSource();
    Renderer::SetCanvasPointerSource([](std::vector<const ui::CanvasDraw*>&) {});
    Renderer::SetCanvasSource({});
    const RenderStats stats = renderer.stats();
    renderer.RenderFrame(width, height);
    renderer.RestoreStats(stats);  // the frame's figures stay those of the player's view
    Renderer::SetCanvasPointerSource(pointers);
    Renderer::SetCanvasSource(copies);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return fence_ != nullptr;
}

bool FrameCapture::Take(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!fence_) return false;
    const GLenum state = glClientWaitSync(static_cast<GLsync>(fence_), 0, 0);
    if (state == GL_TIMEOUT_EXPIRED) return false;
    glDeleteSync(static_cast<GLsync>(fence_));
    fence_ = nullptr;
    if (state == GL_WAIT_FAILED) return false;
    const size_t size = static_cast<size_t>(width_) * height_ * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    const void* mapped =
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    bool ok = mapped != nullptr;
    if (ok) {
        rgba.resize(size);
        std::memcpy(rgba.data(), mapped, size);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    width = width_;
    height = height_;
    return ok;
}

}  // namespace engine
