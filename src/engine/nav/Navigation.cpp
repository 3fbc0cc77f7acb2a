/*
 * Owns the scene's grid and answers nearest-node and path queries on it. Settings come from the
 * enabled components in sources_, or from Configure when there are none, and are resolved afresh
 * for each scan or update. A scan has to come before path requests, since Plan refuses an empty
 * grid. Plan snaps both ends to nodes, searches between them, then turns the nodes into points and
 * optionally smooths them.
 */
#include "engine/nav/Navigation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/GridGraphSettings.h"

namespace engine {
namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Compared exactly: any change of size, resolution or centre means the existing nodes no longer
// line up with the settings.
bool SameLayout(const GridScanSettings& a, const GridScanSettings& b) {
    return a.width == b.width && a.depth == b.depth && a.nodeSize == b.nodeSize && a.center == b.center;
}
}  // namespace

Navigation& Navigation::Active() {
    // Never destroyed: settings components of the scene may still leave while statics are torn down.
    static Navigation* nav = new Navigation();
    return *nav;
}

// Only stored here; the grid changes at the next scan, and only if no component source is live
// then.
void Navigation::Configure(const GridScanSettings& settings) { configured_ = settings; }

GridScanSettings Navigation::CurrentSettings() const {
    // Newest first, so the last one enabled wins and the previous one takes over when it leaves.
    for (auto it = sources_.rbegin(); it != sources_.rend(); ++it)
        if (*it) return (*it)->Resolve();
    return configured_;
}

void Navigation::AddSource(GridGraphSettings* source) {
    // Removing first keeps a source from being listed twice and moves a re-added one to the end,
    // where it takes precedence.
    RemoveSource(source);
    sources_.push_back(source);
}

void Navigation::RemoveSource(GridGraphSettings* source) {
    // Also sweeps out references whose component is gone.
    std::erase_if(sources_, [source](const Ref<GridGraphSettings>& r) { return !r || r.Get() == source; });
}

bool Navigation::Scan() { return graph_.Scan(CurrentSettings()); }

void Navigation::UpdateGraph(const Bounds& bounds) {
    if (!bounds.IsValid()) {
        Log::Error("Navigation: graph update with a NaN, infinite or inside-out box ignored");
        return;
    }
    GridScanSettings s = CurrentSettings();
    if (graph_.empty() || !SameLayout(graph_.settings(), s)) {
        Log::Info("Navigation: the grid was not scanned with the current settings; scanning it whole");
        Scan();
        return;
    }
    graph_.UpdateRegion(bounds);
}

NNInfo Navigation::GetNearest(const Vec3& p, const NNConstraint& constraint) const {
    return graph_.GetNearest(p, constraint);
}

bool Navigation::FindPath(const Vec3& from, const Vec3& to, Path& path, uint32_t tags) {
    return Plan(from, to, path, tags, true);
}

bool Navigation::FindRawPath(const Vec3& from, const Vec3& to, Path& path, uint32_t tags) {
    return Plan(from, to, path, tags, false);
}

bool Navigation::Plan(const Vec3& from, const Vec3& to, Path& path, uint32_t tags, bool smooth) {
    path.Clear();
    if (!Finite(from) || !Finite(to)) {
        Log::Error("Navigation: path request with a NaN or infinite end point; no path");
        return false;
    }
    if (graph_.empty()) {
        Log::Error("Navigation: path request before the grid was scanned; no path");
        return false;
    }
    NNInfo start = graph_.GetNearest(from, NNConstraint::Walkable(tags));
    if (!start) {
        Log::Error("Navigation: no walkable node to start a path from; no path");
        return false;
    }
    const float ns = graph_.nodeSize();
    Vec2 gc = graph_.GridCoords(from);
    // floor, not a plain cast: -0.5 must become -1, off the grid, where a cast would give node 0.
    int fx = static_cast<int>(std::floor(gc.x)), fz = static_cast<int>(std::floor(gc.y));
    if (!graph_.InGrid(fx, fz))
        Log::Warning("Navigation: path starts off the grid; starting from the nearest walkable node");
    else if (graph_.Index(fx, fz) != start.node && start.distance > ns)
        Log::Warning("Navigation: path starts inside an obstacle; starting from the nearest walkable node");

    NNConstraint reach = NNConstraint::Walkable(tags);
    // Limits the end to the start's connected region, so a target on another island leads to the
    // nearest node that can be reached instead of failing.
    reach.area = graph_.node(start.node).area;
    NNInfo end = graph_.GetNearest(to, reach);
    if (!end) return false;

    if (!finder_.Search(graph_, start.node, end.node, path.nodes, path.cost, tags)) {
        path.nodes.clear();
        return false;
    }
    // One extra place for the second point added when start and end share a node.
    path.points.reserve(path.nodes.size() + 1);
    for (int n : path.nodes) path.points.push_back(graph_.NodePosition(n));
    // Exact ends where they lie on their nodes.
    Vec3 exactStart = graph_.ClosestPointOnNode(start.node, from);
    Vec3 exactEnd = graph_.ClosestPointOnNode(end.node, to);
    // With a single node, front and back would be the same element and the end would overwrite the
    // start. Adding a point first gives start and end their own places.
    if (path.points.size() == 1) path.points.push_back(exactEnd);
    path.points.front() = exactStart;
    path.points.back() = exactEnd;
    // Before the length is summed, so that the length is that of the final points.
    if (smooth) finder_.Smooth(graph_, path.points, tags);
    for (size_t i = 1; i < path.points.size(); ++i)
        path.length += glm::length(path.points[i] - path.points[i - 1]);
    path.found = true;
    return true;
}

// Sources still enabled are forgotten too, and count again only once they are added anew.
void Navigation::Reset() {
    graph_.Clear();
    configured_ = {};
    sources_.clear();
}

}  // namespace engine
