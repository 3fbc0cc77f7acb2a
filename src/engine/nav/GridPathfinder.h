#pragma once
// GridPathfinder: A* over a GridGraph (8 neighbours, no corner cutting, octile heuristic, binary heap).
// The per-node buffers belong to the pathfinder and are reused between queries: a generation counter
// marks what the current query has touched, so nothing is cleared or allocated once they are warm.
// Paths are optimal on the grid; Smooth() then straightens them where the floor allows.
// (A* with a binary heap, plus a stack for the nodes whose f equals the current one.)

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
        // Bits 0-2: the direction of the step that reached it.
        uint32_t mark;
    };
    // Heap entries are one number: f in the high half, then a coarse h (ties), then the node (20 bits).

    void Prepare(int nodeCount);

    std::vector<NodeState> state_;
    std::vector<uint64_t> heap_;  // storage only: the search keeps the size
    // Nodes generated with the same f as the node being expanded: they would come out of the heap next
    // anyway, so they skip it (f never falls along a path with this heuristic).
    std::vector<uint64_t> ties_;
    std::vector<Vec3> scratch_;
    uint32_t generation_ = 0;
    int expanded_ = 0;
};

}  // namespace engine
