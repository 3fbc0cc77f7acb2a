#pragma once
// GlCanvasPass: the user interface's draw lists. World-space canvases are drawn inside the scene, tested
// against its depth; overlay canvases go on top by sort order, stretched from the pixel space they were
// laid out in over the target, with their clip rectangles as scissors.

#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlFrame;
class GlResourceCache;

class GlCanvasPass {
public:
    GlCanvasPass() = default;
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    void Init(const GlResourceCache& cache);
    // Takes this frame's canvases from the renderer's canvas source, in sort order.
    void Collect();
    // The canvases of one kind; `viewProj` places the world-space ones.
    void Draw(GlFrame& frame, const Mat4& viewProj, bool worldSpace);
    // Draws with each program in the state of one kind of canvas, over textures of every kind the
    // interface uses (colour or coverage, power-of-two sides or not), into the bound target, which the
    // caller clears afterwards: the driver builds those shader variants now.
    void WarmUp(bool worldSpace);

private:
    GLuint progs_[3] = {};  // plain colour, colour texture, glyph coverage
    GLint mvp_[3] = {-1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint warmTex_[6] = {};
    std::vector<ui::CanvasDraw> copies_;           // from a copying source
    std::vector<const ui::CanvasDraw*> canvases_;  // what this frame draws, by sort order
};

}  // namespace engine
