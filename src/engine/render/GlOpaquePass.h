#pragma once
// GlOpaquePass: the solid part of the scene, written to depth — first the baked still cells near to far
// (only their ranges that may face the camera), then the opaque instanced batches.

#include "engine/render/GlApi.h"

namespace engine {

class GlFrame;
class GlMeshBatches;
class GlResourceCache;

class GlOpaquePass {
public:
    void Init(const GlResourceCache& cache);
    void Draw(GlFrame& frame, GlMeshBatches& batches);
    // Draws a degenerate triangle of a still cell in the pass's state, so that the driver builds its
    // shader variant now rather than in a frame of play.
    void WarmUp(GlFrame& frame);

private:
    void DrawStillCells(GlFrame& frame);

    GLuint stillProg_ = 0;
    GLint viewProj_ = -1, kind_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1, camPos_ = -1;
};

}  // namespace engine
