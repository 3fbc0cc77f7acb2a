#pragma once
// FrameCapture: draws the scene once more into a small off-screen target and reads it back without
// stalling a frame. Where the renderer can, the picture is drawn a share a frame (the target keeps what
// earlier frames drew); once whole, a fence says when the GPU has finished it, and only then are the
// pixels copied into a pixel buffer (a software rasteriser would otherwise wait for its own drawing
// there), to be taken a frame later behind a second fence. Needs the GL context of the renderer it draws
// with.

#include <cstddef>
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

    // Starts a picture of `renderer`'s scene (as the current main camera sees it, without overlay
    // canvases) for a target of this size, and draws its first share; `sliced` false draws it whole now.
    // False while a capture is under way or the target cannot be made.
    bool Capture(Renderer& renderer, int width, int height, bool sliced = true);
    // Draws the next share of a picture being drawn, with the main camera as Capture saw it; once whole,
    // its read-back follows. Nothing when no picture is being drawn.
    void Continue(Renderer& renderer);
    // True while a picture is being drawn a share a frame.
    bool drawing() const { return drawing_; }
    // True while a capture is under way (being drawn, or on its way back).
    bool pending() const { return drawing_ || drawFence_ != nullptr || readFence_ != nullptr; }
    // Drops the capture under way, whatever its stage (the world it shows has gone).
    void Cancel(Renderer& renderer);
    // The captured pixels once they have arrived: RGBA8 with the BOTTOM row first (GL's order; flipping
    // is left to whoever compresses them, off the main thread). False while they are on their way (this
    // call moves them along: call it once a frame).
    bool Take(std::vector<uint8_t>& rgbaBottomUp, int& width, int& height);
    // Triangles of still scenery per share (0, the default: the renderer's choice).
    void SetSliceTriangles(size_t triangles) { sliceTriangles_ = triangles; }
    // Shares the last picture took to draw (1 when drawn whole).
    int shares() const { return shares_; }
    // Frees the GL objects (also done on destruction; call it while the context is current).
    void Release();

private:
    bool MakeTarget(int width, int height);
    void Finished();  // the picture is whole: fence it

    unsigned fbo_ = 0, color_ = 0, depth_ = 0, pbo_ = 0;
    int width_ = 0, height_ = 0;
    bool drawing_ = false;
    size_t sliceTriangles_ = 0;
    int shares_ = 0;
    void* drawFence_ = nullptr;  // GLsync: the picture is drawn
    void* readFence_ = nullptr;  // GLsync: its pixels are in the pixel buffer
};

}  // namespace engine
