#pragma once
// GridPathfinder: A* over a GridGraph (8 neighbours, no corner cutting, octile heuristic, bucket queue).
// The per-node buffers belong to the pathfinder and are reused between queries: a generation counter
// marks what the current query has touched, so nothing is cleared or allocated once they are warm.
// Paths are optimal on the grid; Smooth() then straightens them where the floor allows.
// The open list is a ring of buckets, one per integer f: with a consistent heuristic f never falls, and
// no open node lies more than two diagonal steps above the f being expanded, so a ring wider than that
// holds them all without a heap.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/GridGraph.h"

namespace engine {

class GridPathfinder {
public:
    static constexpr uint32_t kAllTags = 0xFFFFFFFFu;

    // Optimal node path from `start` to `goal` over walkable nodes whose tag is in `tagMask` (the start
    // node itself is always allowed). False when the goal cannot be reached; `nodes` is then empty.
    bool Search(const GridGraph& graph, int start, int goal, std::vector<int>& nodes, uint32_t& cost,
                uint32_t tagMask = kAllTags);
    // Whether a straight walk from a to b stays on linked, allowed nodes (and passes no corner).
    static bool LineOfSight(const GridGraph& graph, const Vec3& a, const Vec3& b,
                            uint32_t tagMask = kAllTags);
    // String pulling: drops every point that a straight walk can skip. Keeps the first and last points.
    void Smooth(const GridGraph& graph, std::vector<Vec3>& points, uint32_t tagMask = kAllTags);

    // Nodes expanded by the last search (tests, benchmarks).
    int expanded() const { return expanded_; }

private:
    struct NodeState {
        uint32_t g;
        // Bits 4 and up: 2 x generation once g is set this query, + 1 once the node is closed.
        // Bits 0-3: the direction of the step that reached it, kStartDir for the start.
        uint32_t mark;
    };
    // One queued node; a bucket is a stack of these (last in, first out: deeper nodes first on ties).
    struct Entry {
        uint32_t node;
        int32_t next;  // next entry of the same bucket, -1 at the bottom
    };
    static constexpr uint32_t kBuckets = 4096;
    static constexpr uint32_t kStartDir = 8;
    static_assert(kBuckets > 2 * GridGraph::kDiagonalCost, "the ring must span the largest rise of f");

    void Prepare(int nodeCount);

    std::vector<NodeState> state_;
    std::vector<Entry> entries_;  // storage only: the search keeps the count
    // Top entry of each bucket, valid only where its bit in bucketBits_ is set.
    std::vector<int32_t> bucketHead_ = std::vector<int32_t>(kBuckets, -1);
    uint64_t bucketBits_[kBuckets / 64] = {};
    std::vector<Vec3> scratch_;
    uint32_t generation_ = 0;
    int expanded_ = 0;
};

}  // namespace engine
