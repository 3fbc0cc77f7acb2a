#pragma once
// Navigation: the pathfinding facility of the running game: one grid graph, the settings it is scanned
// with, and the path queries agents make. The settings come from the GridGraphSettings component enabled
// last (a world's own asset carries one), or from Configure() where no such component is around.
//
//     Navigation& nav = Navigation::Active();
//     nav.Scan();                                     // whole grid, at a world change
//     nav.UpdateGraph(bounds);                        // after something was built
//     NNInfo n = nav.GetNearest(p, NNConstraint::Walkable(0b1010));
//
// Main thread only; every query is answered at once.

#include <cstdint>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/Path.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Object.h"

namespace engine {

class GridGraphSettings;

class Navigation {
public:
    static Navigation& Active();

    GridGraph& graph() { return graph_; }
    const GridGraph& graph() const { return graph_; }
    uint64_t version() const { return graph_.version(); }

    // Settings used where no GridGraphSettings component is enabled.
    void Configure(const GridScanSettings& settings);
    // The settings the next scan uses.
    GridScanSettings CurrentSettings() const;

    // Rebuilds the whole grid from the scene. False (logged, grid kept) for unusable settings.
    bool Scan();
    // Rescans the nodes inside the box. On a grid that was never scanned, or whose size or place the
    // settings have changed since, the whole grid is scanned instead.
    void UpdateGraph(const Bounds& bounds);

    NNInfo GetNearest(const Vec3& p, const NNConstraint& constraint = {}) const;
    // Path from `from` to `to` over nodes whose tag is in `traversableTags`, smoothed. The start snaps to
    // the nearest walkable node, the end to the nearest node reachable from it. False (and an empty path)
    // when there is none.
    bool FindPath(const Vec3& from, const Vec3& to, Path& path,
                  uint32_t traversableTags = GridPathfinder::kAllTags);
    // The same without smoothing: the optimal node path as it is.
    bool FindRawPath(const Vec3& from, const Vec3& to, Path& path,
                     uint32_t traversableTags = GridPathfinder::kAllTags);

    // Empty grid, no settings (tests).
    void Reset();

private:
    friend class GridGraphSettings;
    void AddSource(GridGraphSettings* source);
    void RemoveSource(GridGraphSettings* source);
    bool Plan(const Vec3& from, const Vec3& to, Path& path, uint32_t tags, bool smooth);

    GridGraph graph_;
    GridPathfinder finder_;
    GridScanSettings configured_;
    std::vector<Ref<GridGraphSettings>> sources_;
};

}  // namespace engine
