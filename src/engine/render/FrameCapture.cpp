/*
 * Draws the scene into an off-screen framebuffer and brings the pixels to main memory without
 * making the frame wait for the GPU. Capture draws the picture whole or begins a sliced drawing
 * that Continue carries on, and Finished then sets drawFence_. Repeated calls of Take start the
 * copy into a pixel buffer once that fence has passed, and fetch the bytes once readFence_ has.
 * Every method that touches GL objects needs the context current.
 */
#include "engine/render/FrameCapture.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

void DeleteFence(void*& fence) {
    if (fence) glDeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
}

// True once `fence` has passed (and then deletes it); a failed wait counts as passed and sets `failed`.
bool Passed(void*& fence, bool& failed) {
    // A timeout of 0 only asks and never blocks. The flush bit makes sure the fence has been sent
    // to the GPU, without which it might never pass.
    const GLenum state = glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    if (state == GL_TIMEOUT_EXPIRED) return false;
    failed = state == GL_WAIT_FAILED;
    DeleteFence(fence);
    return true;
}

// Binds `fbo` for drawing and reading; gives back what was bound for drawing.
GLuint BindTarget(GLuint fbo) {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return static_cast<GLuint>(previous);
}

}  // namespace

FrameCapture::~FrameCapture() { Release(); }

// Also runs when the size changes and when making the target fails. Handles and fences are reset,
// so a second call finds nothing to delete.
void FrameCapture::Release() {
    DeleteFence(drawFence_);
    DeleteFence(readFence_);
    drawing_ = false;
    if (pbo_) glDeleteBuffers(1, &pbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    pbo_ = fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool FrameCapture::MakeTarget(int width, int height) {
    // Captures of the same size reuse the target; another size builds everything anew.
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
    const GLuint previous = BindTarget(fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    glGenBuffers(1, &pbo_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    // Four bytes per pixel, so 1280 x 720 takes 3,686,400. The cast comes first so that the
    // product is not computed in int.
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Storage that could not be allocated shows up as a GL error, so the framebuffer status alone
    // is not enough.
    if (!complete || glGetError() != GL_NO_ERROR) {
        Log::Warning("The off-screen capture target cannot be made; no frames are captured");
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool FrameCapture::Capture(Renderer& renderer, int width, int height, bool sliced) {
    if (pending() || width <= 0 || height <= 0 || !MakeTarget(width, height)) return false;
    const RenderStats stats = renderer.stats();
    shares_ = 0;
    // If the renderer cannot begin a sliced drawing, the picture is drawn whole below.
    if (sliced && renderer.BeginSliced(width, height, sliceTriangles_)) {
        drawing_ = true;
        Continue(renderer);
        return true;
    }
    const GLuint previous = BindTarget(fbo_);
    // The scene alone: the player's interface has no place in the recording.
    const Renderer::CanvasPointerSource pointers = Renderer::canvasPointerSource();
    const Renderer::CanvasSource copies = Renderer::canvasSource();
    Renderer::SetCanvasPointerSource([](std::vector<const ui::CanvasDraw*>&) {});
    Renderer::SetCanvasSource({});
    renderer.RenderFrame(width, height);
    renderer.RestoreStats(stats);  // the frame's figures stay those of the player's view
    // The sources belong to the renderer as a whole, so the player's next frame would lack its
    // interface if they were not put back.
    Renderer::SetCanvasPointerSource(pointers);
    Renderer::SetCanvasSource(copies);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    shares_ = 1;
    Finished();
    return true;
}

// Draws one slice per call and sets the fence after the last. A failed slice gives the picture up
// without a fence, so Take has nothing to deliver.
void FrameCapture::Continue(Renderer& renderer) {
    if (!drawing_) return;
    const GLuint previous = BindTarget(fbo_);
    bool whole = false;
    const bool ok = renderer.DrawSlice(whole);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    ++shares_;
    if (!ok) {
        drawing_ = false;
        return;
    }
    if (whole) {
        drawing_ = false;
        Finished();
    }
}

void FrameCapture::Finished() {
    // Hands the picture to the driver now; the copy waits until it is drawn.
    drawFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

// Drops the picture in progress but, unlike Release, keeps the framebuffer and pixel buffer for
// the next capture.
void FrameCapture::Cancel(Renderer& renderer) {
    if (drawing_) renderer.CancelSliced();
    drawing_ = false;
    DeleteFence(drawFence_);
    DeleteFence(readFence_);
}

// Meant to be called again until it returns true: one call starts the copy and returns false, a
// later one delivers it. A failed fence is deleted, which ends that capture without a picture.
bool FrameCapture::Take(std::vector<uint8_t>& rgba, int& width, int& height) {
    bool failed = false;
    if (drawFence_) {
        if (!Passed(drawFence_, failed) || failed) return false;
        const GLuint previous = BindTarget(fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
        // With a pixel buffer bound, the null pointer is offset 0 in that buffer, and the copy
        // runs on the GPU's side while this call returns.
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, previous);
        readFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        return false;
    }
    if (!readFence_ || !Passed(readFence_, failed) || failed) return false;
    const size_t size = static_cast<size_t>(width_) * height_ * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    const void* mapped =
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    bool ok = mapped != nullptr;
    if (ok) {
        // Rows arrive bottom first, as glReadPixels counts from the lower-left corner. If mapping
        // fails, rgba keeps its old contents.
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
