#pragma once
// FrameCapture: draws the scene once more into a small off-screen target and reads it back without
// stalling the frame: the pixels travel into a pixel buffer while the GPU finishes, and are taken a frame
// or more later, once a fence says they are there. Needs the GL context of the renderer it draws with.

#include <cstdint>
#include <vector>

namespace engine {

class Renderer;

class FrameCapture {
public:
    FrameCapture() = default;
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Draws `renderer`'s scene (as the current main camera sees it, without overlay canvases) into a
    // target of this size and starts reading it back. False when a read-back is still in flight or the
    // target cannot be made.
    bool Capture(Renderer& renderer, int width, int height);
    // True while a capture waits to be taken.
    bool pending() const { return fence_ != nullptr; }
    // The captured pixels once they have arrived: RGBA8 with the BOTTOM row first (GL's order; flipping
    // is left to whoever compresses them, off the main thread). False while they are on their way.
    bool Take(std::vector<uint8_t>& rgbaBottomUp, int& width, int& height);
    // Frees the GL objects (also done on destruction; call it while the context is current).
    void Release();

private:
    bool MakeTarget(int width, int height);

    unsigned fbo_ = 0, color_ = 0, depth_ = 0, pbo_ = 0;
    int width_ = 0, height_ = 0;
    void* fence_ = nullptr;  // GLsync
};

}  // namespace engine
