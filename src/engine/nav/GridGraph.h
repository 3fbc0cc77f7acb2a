#pragma once
// GridGraph: the walkable grid agents move on. A rectangle of square nodes in the horizontal plane, each
// with a position (its floor height), a walkable flag and a tag 0..31. Built by a scan of the scene's
// colliders (floor found by rays cast from above, obstacles from colliders standing in a node's column,
// tags from floor surfaces and graph-modifier regions) or by hand; nodes link to their 8 neighbours
// without cutting corners past unwalkable nodes.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// What a scan needs to know: extent, resolution and which layers count.
struct GridScanSettings {
    int width = 0;                     // nodes along x
    int depth = 0;                     // nodes along z
    float nodeSize = 1.0f;             // edge of one node in scene units
    Vec3 center{0.0f};                 // world centre of the grid; its height is where unfloored nodes sit
    uint32_t floorMask = 0xFFFFFFFFu;  // layers whose colliders are floor
    uint32_t obstacleMask = 0;         // layers whose colliders block the nodes they stand in
    float scanHeight = 20.0f;          // floor rays start this far above the centre and reach as far below
    float characterHeight = 2.0f;      // height of the column above the floor checked for obstacles
    float obstacleClearance = 0.1f;    // obstacles lower than this above the floor do not block
    float collisionDiameter = 1.0f;    // width of the column as a fraction of the node size
    float maxClimb = 0.4f;             // largest height step between linked nodes; 0 means any

    // False, with the reason, for sizes and numbers a grid cannot be built from.
    bool Validate(std::string& why) const;
};

struct GridNode {
    Vec3 position{0.0f};
    uint32_t area = 0;  // connected walkable region, 0 for unwalkable nodes
    uint8_t tag = 0;
    bool walkable = false;
};

// Which nodes a nearest-node query may return.
struct NNConstraint {
    static constexpr uint32_t kAllTags = 0xFFFFFFFFu;
    bool walkableOnly = true;
    uint32_t tagMask = kAllTags;  // bit t allows tag t
    uint32_t area = 0;            // only nodes of this connected region; 0 for any
    float maxDistance = std::numeric_limits<float>::infinity();

    static NNConstraint None() {
        NNConstraint c;
        c.walkableOnly = false;
        return c;
    }
    static NNConstraint Walkable(uint32_t tagMask = kAllTags) {
        NNConstraint c;
        c.tagMask = tagMask;
        return c;
    }
};

struct NNInfo {
    int node = -1;
    Vec3 position{0.0f};
    float distance = std::numeric_limits<float>::infinity();
    explicit operator bool() const { return node >= 0; }
};

// A rectangle of node coordinates, [x0, x1) by [z0, z1).
struct CellRect {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Empty() const { return x1 <= x0 || z1 <= z0; }
};

class GridGraph {
public:
    static constexpr int kMaxNodes = 1 << 20;  // keeps path costs inside 32 bits
    static constexpr uint32_t kStraightCost = 1000;
    static constexpr uint32_t kDiagonalCost = 1414;
    // Neighbour directions, as bits of a node's links: +x, +z, -x, -z, then the diagonals.
    static constexpr int kDx[8] = {1, 0, -1, 0, 1, -1, -1, 1};
    static constexpr int kDz[8] = {0, 1, 0, -1, 1, 1, -1, -1};

    // A flat grid of walkable nodes with tag 0 at the centre's height (hand-made grids). False, logged, and
    // nothing changed for settings a grid cannot be built from.
    bool Create(const GridScanSettings& settings);
    // Builds the whole grid from the scene's enabled colliders and regions.
    bool Scan(const GridScanSettings& settings);
    // Scans again only the nodes whose column touches `bounds`; returns the rectangle rescanned.
    CellRect UpdateRegion(const Bounds& bounds);
    void Clear();

    bool empty() const { return nodes_.empty(); }
    int width() const { return settings_.width; }
    int depth() const { return settings_.depth; }
    int count() const { return static_cast<int>(nodes_.size()); }
    float nodeSize() const { return settings_.nodeSize; }
    const GridScanSettings& settings() const { return settings_; }
    // Bumps on every change of the grid.
    uint64_t version() const { return version_; }

    int Index(int x, int z) const { return z * settings_.width + x; }
    int XOf(int index) const { return index % settings_.width; }
    int ZOf(int index) const { return index / settings_.width; }
    bool InGrid(int x, int z) const { return x >= 0 && z >= 0 && x < settings_.width && z < settings_.depth; }
    const GridNode& node(int index) const;
    // A node's position without bringing links and regions up to date (positions never depend on them).
    const Vec3& NodePosition(int index) const { return nodes_[index].position; }
    // Centre of node (x, z) in the horizontal plane.
    Vec3 NodeCenter(int x, int z) const;
    // Nodes whose centre lies inside the horizontal footprint of `bounds`, grown by `margin`.
    CellRect RectOf(const Bounds& bounds, float margin = 0.0f) const;
    // Continuous node coordinates of a point: node (x, z) covers [x, x + 1) by [z, z + 1).
    Vec2 GridCoords(const Vec3& p) const;

    // Hand edits. A tag outside 0..31 is refused with a logged error.
    void SetWalkable(int index, bool walkable);
    bool SetTag(int index, int tag);
    void SetHeight(int index, float y);
    void SetNode(int x, int z, bool walkable, int tag = 0);

    // Links to the 8 neighbours as bits (see kDx / kDz).
    uint8_t Links(int index) const;
    bool Linked(int index, int direction) const { return (Links(index) >> direction) & 1u; }
    // Links follow walkability alone (no neighbour is cut off by height): path searches may then prune more.
    bool FlatLinks() const;

    // The nearest node to `p` under the constraint (distance in 3D), or none.
    NNInfo GetNearest(const Vec3& p, const NNConstraint& constraint = {}) const;
    // The point of node's square nearest to `p`, at the node's height (kept just inside the square).
    Vec3 ClosestPointOnNode(int index, const Vec3& p) const;
    // Whether any node satisfies the constraint's walkable and tag parts.
    bool AnyNodeMatches(const NNConstraint& constraint) const;

private:
    friend class GridPathfinder;
    void Allocate(const GridScanSettings& settings);
    void ScanRect(const CellRect& rect);
    void MarkDirty(const CellRect& rect);
    void MarkDirty(int index);
    // Links, regions and tag counts follow edits lazily, on the next query that needs them.
    void Refresh() const;
    bool Accepts(const GridNode& n, const NNConstraint& c) const;

    GridScanSettings settings_;
    Vec3 origin_{0.0f};  // corner of node (0, 0)
    // Mutable only for the derived `area` of each node, brought up to date by Refresh().
    mutable std::vector<GridNode> nodes_;
    uint64_t version_ = 0;

    mutable std::vector<uint8_t> links_;
    mutable std::vector<uint8_t> climbCut_;  // 1 where a walkable neighbour is out of reach by height
    mutable int climbCuts_ = 0;

    mutable CellRect dirty_;
    mutable bool regionsDirty_ = false;
    mutable uint32_t tagCount_[32] = {};       // nodes per tag
    mutable uint32_t walkableCount_[32] = {};  // walkable nodes per tag
    mutable std::vector<int> queue_;
    mutable bool reportedEmpty_ = false;

    // Scan scratch.
    std::vector<float> hitY_;
    std::vector<int> hitCollider_;
};

}  // namespace engine
