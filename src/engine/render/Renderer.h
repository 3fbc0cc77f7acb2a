#pragma once
// Renderer: draws the scene through the main camera — sky, opaque meshes (those that stayed put for a few
// frames baked into world-space cells, the others instanced by mesh and material), translucent meshes
// back to front, particles and trails, world-space canvases, then overlay canvases by sort order. The GL
// backend needs a current OpenGL 3.3 core (or GLES 3.0) context; the null backend keeps headless runs and
// tests free of any display.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int meshRenderers = 0;
    int culled = 0;          // mesh renderers outside the view, not drawn
    int stillRenderers = 0;  // drawn from baked world-space cells rather than instanced
    int stillCells = 0;      // cells drawn
    int particles = 0;
    int canvases = 0;
};

class Renderer {
public:
    // Fills `out` with the canvases to draw this frame (the UI toolkit's CollectDrawLists). Only the data
    // types of the UI module are used here; whoever wires the two modules sets the source.
    using CanvasSource = std::function<void(std::vector<ui::CanvasDraw>& out)>;

    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // False (logged) when the backend cannot work (no context, shader failure).
    virtual bool Init() = 0;
    // One frame into a target of this size in pixels.
    virtual void RenderFrame(int width, int height) = 0;
    // The last frame's pixels, RGBA8, top row first; false when there are none.
    virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
    // A picture through the main camera for an off-screen target, drawn into whichever target is bound a
    // share a frame, so that an extra view costs no frame much: BeginSliced, then DrawSlice once a frame
    // (with the same camera) until it sets `whole`; false from it when the picture is lost (no camera any
    // more, or cancelled). False from BeginSliced where the backend cannot; such a picture is drawn whole
    // with RenderFrame. The frame's stats are left alone. `trianglesPerSlice` 0: the backend's choice.
    virtual bool BeginSliced(int width, int height, size_t trianglesPerSlice = 0) {
        (void)width, (void)height, (void)trianglesPerSlice;
        return false;
    }
    virtual bool DrawSlice(bool& whole) {
        whole = false;
        return false;
    }
    // Drops a picture begun (nothing else is needed: the next BeginSliced starts afresh).
    virtual void CancelSliced() {}

    // The shader dialect in use ("glsl330", "glsl300es", or "none").
    virtual const char* dialect() const { return "none"; }

    const RenderStats& stats() const { return stats_; }
    // Puts back figures taken before an extra off-screen pass, so they stay those of the visible frame.
    void RestoreStats(const RenderStats& stats) { stats_ = stats; }

    // The 3D scene's resolution as a share of the target's (the interface is always drawn at full size).
    // 0 lets the backend choose: below 1 only for big targets on a software rasteriser. Outside
    // [0.25, 1]: logged once and 1 used. renderScale() is the scale asked for (0: the backend's choice).
    virtual void SetRenderScale(float scale) { (void)scale; }
    virtual float renderScale() const { return 1.0f; }
    // Programs linked since start-up: a frame of play that links one stalls a software rasteriser.
    virtual int programLinks() const { return 0; }
    // True once the backend has drawn each program in each state it uses (its first frames do).
    virtual bool warmedUp() const { return true; }
    // While held, frames make no warm-up draws (a start-up whose first frames must come quickly holds it
    // until it has time to spare).
    virtual void HoldWarmUp(bool hold) {}

    static void SetCanvasSource(CanvasSource source);
    static const CanvasSource& canvasSource();
    // The same without copying: pointers to lists that stay valid while the frame is drawn (the UI
    // toolkit's CollectDrawListPointers). Takes precedence over SetCanvasSource when set.
    using CanvasPointerSource = std::function<void(std::vector<const ui::CanvasDraw*>& out)>;
    static void SetCanvasPointerSource(CanvasPointerSource source);
    static const CanvasPointerSource& canvasPointerSource();

    // The renderer of the running game, or null (headless without one).
    static Renderer* Current();
    static void SetCurrent(Renderer* renderer);

protected:
    RenderStats stats_;
};

class RenderList;

// Draws nothing; keeps the frame order identical in headless runs. It builds each frame's render list all
// the same, so that its stats say what the GL backend would draw.
class NullRenderer : public Renderer {
public:
    NullRenderer();
    ~NullRenderer() override;
    const char* name() const override { return "null"; }
    bool Init() override { return true; }
    void RenderFrame(int width, int height) override;
    bool ReadPixels(int, int, std::vector<uint8_t>&) override { return false; }

private:
    std::unique_ptr<RenderList> list_;
};

std::unique_ptr<Renderer> CreateGlRenderer();

}  // namespace engine
