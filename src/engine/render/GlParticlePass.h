#pragma once
// GlParticlePass: billboard particles and camera-facing trail ribbons, built on the CPU each frame into one
// stream buffer and drawn blended (additive where the material says "_Additive"), one call per system.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlApi.h"

namespace engine {

class GlFrame;
class GlResourceCache;

class GlParticlePass {
public:
    GlParticlePass() = default;
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    void Init(const GlResourceCache& cache);
    void Draw(GlFrame& frame);
    // One degenerate draw blended as particles and trails are, plain and additive.
    void WarmUp();

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };
    void Push(Vec3 p, Vec2 uv, Color c) { vertices_.push_back(Vertex{p, uv, c}); }
    // Draws what was pushed as one run of `shape` (0 round particles, 1 trail ribbon).
    void DrawRun(GlFrame& frame, int shape, bool additive);

    GLuint prog_ = 0, vao_ = 0, vbo_ = 0;
    GLint mvp_ = -1, shape_ = -1;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
