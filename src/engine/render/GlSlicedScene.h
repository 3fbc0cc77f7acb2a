#pragma once
// GlSlicedScene: one picture of the scene through the main camera, drawn into an off-screen target a
// share at a time over several frames, so that an extra view (the time-lapse's) never costs one frame
// much. The target keeps colour and depth in between. The still cells in view are chosen in the first
// frame and drawn a slice of triangles per frame; then the list is built once more through the picture's
// camera and kept (with its meshes and materials) while what moves is drawn a few batches per frame;
// the sky, the translucent meshes and the particles go over them last. It has passes of its own, so the
// player's view keeps its sky copy and its instance buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/FrameView.h"
#include "engine/render/GlMeshBatches.h"
#include "engine/render/GlOpaquePass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlSkyPass.h"
#include "engine/render/GlTransparentPass.h"
#include "engine/render/RenderList.h"

namespace engine {

class GlResourceCache;

class GlSlicedScene {
public:
    // How much one share hands the driver.
    struct Budget {
        size_t stillTriangles;  // of still cells
        size_t batches;         // instanced batches of what moves
    };
    // Chooses the still cells of `list` that the main camera sees on a target of this size. False without
    // a main camera.
    bool Begin(GlResourceCache& cache, RenderList& list, int width, int height, Budget budget);
    bool active() const { return active_; }
    void Cancel();
    // Draws the next share into the bound target (the main camera must be the one Begin saw) and sets
    // `whole` once the picture is; false when it is lost. `list` (the player's) is built once more.
    bool Step(GlResourceCache& cache, RenderList& list, bool sliceFlushes, bool& whole);

private:
    void Init(GlResourceCache& cache);
    // The list just built is kept: its draws, and the meshes and materials they point at.
    void Keep(const RenderList& list);

    enum class Phase { Cells, Build, Batches, Over };
    bool ready_ = false, active_ = false;
    Phase phase_ = Phase::Cells;
    Budget budget_{};
    int width_ = 0, height_ = 0;
    size_t next_ = 0;  // the share of cells, or the first batch of the next share of batches
    bool cleared_ = false;
    FrameView view_;
    std::vector<GlOpaquePass::KeptCell> kept_;
    std::vector<StillCells::Run> runs_;
    std::vector<size_t> bounds_;  // share i draws kept_[bounds_[i - 1], bounds_[i])
    RenderList shot_;             // the draws of the picture's own build
    std::vector<std::shared_ptr<const void>> alive_;
    GlMeshBatches batches_;
    GlOpaquePass opaque_;
    GlSkyPass sky_;
    GlTransparentPass transparent_;
    GlParticlePass particles_;
};

}  // namespace engine
