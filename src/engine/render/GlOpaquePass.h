#pragma once
// GlOpaquePass: the solid part of the scene, written to depth — first the baked still cells near to far
// (only their ranges that may face the camera), then the opaque instanced batches.

#include "engine/render/GlApi.h"

#include <cstdint>
#include <vector>

#include "engine/render/StillCells.h"

namespace engine {

class GlFrame;
struct FrameView;
class GlMeshBatches;
class GlResourceCache;

class GlOpaquePass {
public:
    void Init(const GlResourceCache& cache);
    void Draw(GlFrame& frame, GlMeshBatches& batches);
    // Draws a degenerate triangle of a still cell in the pass's state, so that the driver builds its
    // shader variant now rather than in a frame of play.
    void WarmUp(GlFrame& frame);

    // A selection of still cells kept from an earlier frame, for a picture drawn a share at a time.
    struct KeptCell {
        uint64_t key, version;
        size_t firstRun, runCount;  // into the kept runs
    };
    // The pass's state, then kept cells [first, last) through `view`, each looked up again by key in the
    // list's cells: one gone since is left out, one baked again since is drawn whole.
    void DrawKeptCells(GlFrame& frame, const FrameView& view, const std::vector<KeptCell>& cells,
                       const std::vector<StillCells::Run>& runs, size_t first, size_t last);
    // The pass's state and the list's opaque instanced batches [first, last), without its still cells.
    void DrawBatches(GlFrame& frame, GlMeshBatches& batches, size_t first, size_t last);
    // Drops the GPU copies of the cells the list removed when it was built.
    void DropRemoved(GlFrame& frame);

private:
    void SetState();
    void UseStillProgram(const FrameView& view);
    void DrawStillCells(GlFrame& frame);

    GLuint stillProg_ = 0;
    GLint viewProj_ = -1, kind_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1, camPos_ = -1;
};

}  // namespace engine
