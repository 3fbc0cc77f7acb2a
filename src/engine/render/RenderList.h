#pragma once
// RenderList: what one frame draws of the meshes, worked out without the GPU. It gathers the enabled mesh
// renderers, culls them against the view, hands the still ones to their baked cells, and sorts the rest
// into instanced batches: opaque ones by kind, material and mesh (near first), translucent ones back to
// front. The GL backend draws the list; the null backend builds it too, so headless runs and tests see
// what a frame would draw.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameView.h"
#include "engine/render/StillCells.h"

namespace engine {

class Material;
class Mesh;
struct RenderStats;

// How a material shades a mesh. Lit and unlit surfaces take all they need from the instance, so materials
// of one kind can share a draw call; holograms need their material's own uniforms.
enum MeshKind : int { kMeshLit = 0, kMeshUnlit = 1, kMeshHologram = 2 };
MeshKind MeshKindOf(const Material& material);

// One instance of an instanced draw, as the mesh shaders read it.
struct MeshInstance {
    float model[16];
    float color[4];
};
static_assert(sizeof(MeshInstance) == 80);

// Instances [first, first + count) of one mesh drawn with one material.
struct MeshBatch {
    const Mesh* mesh;
    const Material* material;
    size_t first;
    size_t count;
};

class RenderList {
public:
    // This frame's list through the main camera for a target of this size. False (and an empty list) when
    // there is no main camera: only the background and the overlay canvases are drawn then.
    bool Build(int width, int height);

    bool hasCamera() const { return hasCamera_; }
    const FrameView& view() const { return view_; }
    const std::vector<MeshInstance>& instances() const { return instances_; }
    // Opaque batches first, then translucent ones.
    const std::vector<MeshBatch>& batches() const { return batches_; }
    size_t opaqueBatchCount() const { return opaqueBatches_; }
    const StillCells& still() const { return still_; }
    StillCells& still() { return still_; }
    // Mesh draw calls the list asks for: one per batch and one per run of a still cell.
    int meshDrawCalls() const;
    // The view, instances and batches of `other`'s last build, not its still cells: one frame's draws
    // kept to be drawn in later frames (their meshes and materials must be kept alive meanwhile).
    void CopyDrawsFrom(const RenderList& other);
    // Adds the list's counts (renderers, culled, instances, still renderers and cells) to `stats`.
    void CountInto(RenderStats& stats) const;

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        Color color;
        float depth;
        MeshKind kind;
        const Material* key;  // what batches of this kind split by besides the mesh: holograms' material
    };

    void Gather();
    void BatchOpaque();
    void BatchTranslucent();
    void Add(const Item& item);

    bool hasCamera_ = false;
    FrameView view_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> batches_;
    size_t opaqueBatches_ = 0;
    std::vector<Item> opaque_, translucent_;
    std::vector<size_t> order_;
    StillCells still_;
    int meshRenderers_ = 0, culled_ = 0;
};

}  // namespace engine
