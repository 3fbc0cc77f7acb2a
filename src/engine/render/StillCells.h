#pragma once
// StillCells: opaque renderers that stayed unchanged for a few frames, baked on the CPU into world-space
// cells, so that a still station costs a handful of plain draws instead of thousands of instances (a
// software rasteriser pays per instance). Moving and animated renderers stay instanced. No GL here: the
// GL backend uploads a cell whenever its `version` changed and drops the copies of removed cells.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;
class MeshRenderer;
struct FrameView;

class StillCells {
public:
    // A vertex of a cell: already in world space, with the renderer's colour folded in.
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Color color;
    };
    // Triangles of a cell that all face one axis direction (0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z), or any
    // other way (6). A whole range that faces away from the camera is not drawn at all.
    struct FacingRange {
        uint32_t first = 0, count = 0;
        float limit = 0;  // the plane coordinate the camera must be beyond to see any of them
    };
    static constexpr int kFacings = 7;
    // The still renderers of one cube of space and one mesh kind (lit or unlit).
    struct Cell {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;  // grouped by facing, see `ranges`
        FacingRange ranges[kFacings];
        Vec3 min{0}, max{0};
        int kind = 0;
        uint64_t seen = 0;
        uint64_t version = 0;  // changes on every bake; unique over the life of the process
        float depth = 0;       // of the centre along the view, this frame
        std::vector<const MeshRenderer*> members;
    };
    // Index runs of one cell to draw this frame: the ranges that may face the camera, neighbours merged.
    struct Draw {
        uint64_t key;
        const Cell* cell;
        size_t firstRun, runCount;  // into runs()
    };
    struct Run {
        uint32_t first, count;
    };

    // Frames a renderer must stay unchanged before it is baked, so that moving and animated objects stay
    // instanced and do not rebuild cells every frame.
    static constexpr uint32_t kStillFrames = 4;
    // Edge of the cube of world space whose still renderers share one baked buffer and one culling test.
    static constexpr float kCellSize = 16.0f;

    void BeginFrame();
    // Notes what a lit (0) or unlit (1) opaque renderer looks like this frame. True when it has stayed the
    // same long enough to be drawn from its cell, and is then left to the cells.
    bool Track(const MeshRenderer* renderer, const Mesh* mesh, const Mat4& model, const Color& color,
               int kind);
    // Groups this frame's still renderers into their cells, bakes the cells whose members changed and drops
    // those left empty (their keys go to removed()).
    void Update();
    // The cells in view, near first, and their runs; the members of cells out of view count as culled.
    void Select(const FrameView& view);
    // Forgets every cell and renderer (the next frames bake again from scratch).
    void Clear();

    const std::unordered_map<uint64_t, Cell>& cells() const { return cells_; }
    const std::vector<Draw>& draws() const { return draws_; }
    const std::vector<Run>& runs() const { return runs_; }
    // Cells dropped in this frame's Update.
    const std::vector<uint64_t>& removed() const { return removed_; }
    // Renderers in the cells selected / out of view, this frame.
    int drawnRenderers() const { return drawnRenderers_; }
    int culledRenderers() const { return culledRenderers_; }

    static uint64_t CellKey(Vec3 position, int kind);

private:
    // What a renderer looked like last frame.
    struct State {
        Mat4 model;
        Color color;
        uint64_t serial = 0;  // of the renderer's enable: a new renderer at an old address starts afresh
        uint64_t meshId = 0;
        uint64_t seen = 0;
        uint32_t stableFrames = 0;
        int kind = 0;
        bool valid = false;
    };
    struct Item {
        uint64_t cell;
        const MeshRenderer* renderer;
        const Mesh* mesh;
        Mat4 model;
        Color color;
    };

    void Bake(Cell& cell, size_t first, size_t last);

    uint64_t frameNo_ = 0;
    size_t seen_ = 0;
    std::unordered_map<const MeshRenderer*, State> states_;
    std::vector<Item> items_;
    std::unordered_map<uint64_t, Cell> cells_;
    std::vector<uint64_t> removed_;
    std::vector<std::pair<uint64_t, Cell*>> selected_;
    std::vector<Draw> draws_;
    std::vector<Run> runs_;
    std::vector<uint32_t> facingIndices_[kFacings];
    int drawnRenderers_ = 0, culledRenderers_ = 0;
};

}  // namespace engine
