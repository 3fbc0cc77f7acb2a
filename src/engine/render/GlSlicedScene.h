#pragma once
// GlSlicedScene: one picture of the scene through the main camera, drawn into an off-screen target a
// share at a time over several frames, so that an extra view (the time-lapse's) never costs one frame
// much. The target keeps colour and depth in between: the still cells in view are chosen in the first
// frame and drawn a slice of triangles per frame; the last frame builds the list once more and draws
// what moves, the sky, the translucent meshes and the particles over them. It has passes of its own, so
// the player's view keeps its sky copy and its instance buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/FrameView.h"
#include "engine/render/GlMeshBatches.h"
#include "engine/render/GlOpaquePass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlSkyPass.h"
#include "engine/render/GlTransparentPass.h"

namespace engine {

class GlResourceCache;
class RenderList;

class GlSlicedScene {
public:
    // Chooses the still cells of `list` that the main camera sees on a target of this size, in slices of
    // about `trianglesPerSlice`. False without a main camera.
    bool Begin(GlResourceCache& cache, RenderList& list, int width, int height, size_t trianglesPerSlice);
    bool active() const { return active_; }
    // Frames the picture takes in all, the last included.
    int slices() const { return static_cast<int>(bounds_.size()); }
    void Cancel() { active_ = false; }
    // Draws the next share into the bound target (the main camera must be the one Begin saw) and sets
    // `whole` once the picture is; false when it is lost. `list` is rebuilt by the last share.
    bool Step(GlResourceCache& cache, RenderList& list, bool sliceFlushes, bool& whole);

private:
    void Init(GlResourceCache& cache);

    bool ready_ = false, active_ = false;
    int width_ = 0, height_ = 0;
    size_t next_ = 0;
    FrameView view_;
    std::vector<GlOpaquePass::KeptCell> kept_;
    std::vector<StillCells::Run> runs_;
    std::vector<size_t> bounds_;  // share i draws kept_[bounds_[i - 1], bounds_[i]); the last share none
    GlMeshBatches batches_;
    GlOpaquePass opaque_;
    GlSkyPass sky_;
    GlTransparentPass transparent_;
    GlParticlePass particles_;
};

}  // namespace engine
