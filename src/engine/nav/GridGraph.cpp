/*
 * Builds a grid of navigation nodes from the scene's colliders and answers link, region and
 * nearest-node queries on it. Scan and UpdateRegion both run ScanRect, which finds floors, reads
 * surfaces, blocks nodes under obstacles and applies modifier regions, in that order. Scans and
 * edits write nodes_ and only mark a dirty rectangle; queries that need links, areas or tag counts
 * call Refresh first, which rebuilds them once for any number of edits. So code that writes nodes_
 * directly must mark the change dirty, and code that reads derived data must pass through Refresh.
 */
#include "engine/nav/GridGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/GraphModifierRegion.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

CellRect Intersect(const CellRect& a, const CellRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.z0, b.z0), std::min(a.x1, b.x1), std::min(a.z1, b.z1)};
}

CellRect Union(const CellRect& a, const CellRect& b) {
    // An empty rectangle still holds numbers, and mixing them in would stretch the result:
    // (0,0,0,0) with (5,5,6,6) would cover 0 to 6 instead of one cell.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.z0, b.z0), std::max(a.x1, b.x1), std::max(a.z1, b.z1)};
}

// Distance from v to the interval [lo, hi].
float DistToRange(float v, float lo, float hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0f); }

}  // namespace

bool GridScanSettings::Validate(std::string& why) const {
    if (width < 1 || depth < 1) {
        why = "width and depth must be at least 1 (got " + std::to_string(width) + " x " +
              std::to_string(depth) + ")";
        return false;
    }
    if (width > 32767 || depth > 32767 || static_cast<int64_t>(width) * depth > GridGraph::kMaxNodes) {
        why = "a grid of " + std::to_string(width) + " x " + std::to_string(depth) +
              " nodes is larger than " + std::to_string(GridGraph::kMaxNodes) + " nodes";
        return false;
    }
    if (!std::isfinite(nodeSize) || nodeSize <= 0.0f) {
        why = "node size must be a positive number";
        return false;
    }
    if (!Finite(center)) {
        why = "centre is not a finite position";
        return false;
    }
    if (!std::isfinite(scanHeight) || scanHeight <= 0.0f || !std::isfinite(characterHeight) ||
        characterHeight < 0.0f || !std::isfinite(obstacleClearance) || !std::isfinite(collisionDiameter) ||
        collisionDiameter < 0.0f || !std::isfinite(maxClimb) || maxClimb < 0.0f) {
        why =
            "scan height, character height, clearance, collision diameter and climb must be finite, "
            "non-negative numbers (scan height positive)";
        return false;
    }
    return true;
}

// Expects settings that passed Validate. nodes_, links_ and climbCut_ are replaced together
// because they share one index. The nodes start level at the centre height, and Create or ScanRect
// then decides their walkability.
void GridGraph::Allocate(const GridScanSettings& s) {
    settings_ = s;
    // The corner of the grid, not the centre of node 0. With width 4, node size 2 and centre x 0
    // this gives x = -4, and node 0 has its centre at -3.
    origin_ = s.center - Vec3(s.width * s.nodeSize * 0.5f, 0.0f, s.depth * s.nodeSize * 0.5f);
    nodes_.assign(static_cast<size_t>(s.width) * s.depth, GridNode{});
    links_.assign(nodes_.size(), 0);
    climbCut_.assign(nodes_.size(), 0);
    climbCuts_ = 0;
    for (int z = 0; z < s.depth; ++z)
        for (int x = 0; x < s.width; ++x) nodes_[Index(x, z)].position = NodeCenter(x, z);
    dirty_ = {0, 0, s.width, s.depth};
    regionsDirty_ = true;
    reportedEmpty_ = false;
    ++version_;
}

bool GridGraph::Create(const GridScanSettings& s) {
    std::string why;
    if (!s.Validate(why)) {
        Log::Error("GridGraph: cannot create the grid: " + why);
        return false;
    }
    Allocate(s);
    for (auto& n : nodes_) n.walkable = true;
    return true;
}

void GridGraph::Clear() {
    nodes_.clear();
    links_.clear();
    climbCut_.clear();
    climbCuts_ = 0;
    settings_ = {};
    dirty_ = {};
    regionsDirty_ = false;
    // Zeroed here because Refresh returns early on an empty grid and would leave the old counts
    // standing.
    std::fill(std::begin(tagCount_), std::end(tagCount_), 0u);
    std::fill(std::begin(walkableCount_), std::end(walkableCount_), 0u);
    ++version_;
}

bool GridGraph::Scan(const GridScanSettings& s) {
    std::string why;
    if (!s.Validate(why)) {
        Log::Error("GridGraph: scan refused, the grid is kept as it was: " + why);
        return false;
    }
    Allocate(s);
    ScanRect({0, 0, s.width, s.depth});
    return true;
}

CellRect GridGraph::UpdateRegion(const Bounds& bounds) {
    if (empty()) {
        Log::Error("GridGraph: region update on an empty grid ignored (scan it first)");
        return {};
    }
    if (!bounds.IsValid()) {
        Log::Error("GridGraph: region update with a NaN, infinite or inside-out box ignored");
        return {};
    }
    // Nodes whose column reaches into the box count as inside it.
    CellRect rect = RectOf(bounds, settings_.nodeSize * settings_.collisionDiameter * 0.5f);
    if (rect.Empty()) return rect;
    ScanRect(rect);
    return rect;
}

Vec3 GridGraph::NodeCenter(int x, int z) const {
    return {origin_.x + (x + 0.5f) * settings_.nodeSize, settings_.center.y,
            origin_.z + (z + 0.5f) * settings_.nodeSize};
}

Vec2 GridGraph::GridCoords(const Vec3& p) const {
    return {(p.x - origin_.x) / settings_.nodeSize, (p.z - origin_.z) / settings_.nodeSize};
}

// Picks the cells whose centres lie within the box grown by `margin`; height plays no part. With
// node size 1, origin 0 and a box from x = 1.2 to 3.7, x0 = ceil(0.7) = 1 and x1 = floor(3.2) + 1
// = 4, so nodes 1, 2 and 3 are in.
CellRect GridGraph::RectOf(const Bounds& b, float margin) const {
    if (empty()) return {};
    Vec2 lo = GridCoords(b.min - Vec3(margin)), hi = GridCoords(b.max + Vec3(margin));
    // Node x has its centre at x + 0.5.
    auto clampi = [](float v, int lo, int hi) {
        // Compares before the cast, since casting an infinite or huge float to int is undefined.
        // The negated test also sends NaN to `lo`.
        if (!(v > static_cast<float>(lo))) return lo;
        if (!(v < static_cast<float>(hi))) return hi;
        return static_cast<int>(v);
    };
    CellRect r;
    r.x0 = clampi(std::ceil(lo.x - 0.5f), 0, settings_.width);
    r.z0 = clampi(std::ceil(lo.y - 0.5f), 0, settings_.depth);
    r.x1 = clampi(std::floor(hi.x - 0.5f) + 1.0f, 0, settings_.width);
    r.z1 = clampi(std::floor(hi.y - 0.5f) + 1.0f, 0, settings_.depth);
    return r;
}

const GridNode& GridGraph::node(int index) const {
    Refresh();
    return nodes_[index];
}

// Rebuilds the nodes of `rect`, which must lie inside the grid, so tags and walkability set there
// by earlier edits are lost. The order of the passes matters: obstacles are tested above the floor
// height found first, and modifier regions have the last word.
void GridGraph::ScanRect(const CellRect& rect) {
    const GridScanSettings& s = settings_;
    int rw = rect.x1 - rect.x0, rd = rect.z1 - rect.z0;
    hitY_.assign(static_cast<size_t>(rw) * rd, -std::numeric_limits<float>::infinity());
    hitCollider_.assign(hitY_.size(), -1);
    auto local = [&](int x, int z) { return (z - rect.z0) * rw + (x - rect.x0); };

    const auto& colliders = Physics::Colliders();
    float top = s.center.y + s.scanHeight;

    // Floor: the highest floor surface under each node.
    for (int ci = 0; ci < static_cast<int>(colliders.size()); ++ci) {
        const Collider* c = colliders[ci];
        if (c->isTrigger || !(Layers::MaskOf(c->layer()) & s.floorMask)) continue;
        WorldShape shape = c->GetWorldShape();
        if (!shape.IsFinite()) continue;
        CellRect area = Intersect(RectOf(shape.bounds()), rect);
        for (int z = area.z0; z < area.z1; ++z)
            for (int x = area.x0; x < area.x1; ++x) {
                Vec3 p = NodeCenter(x, z);
                // The ray covers scanHeight above and below the centre height. With centre y 0 and
                // scanHeight 10 it runs from 10 down to -10, and a hit at t = 7 means a floor at y
                // = 3.
                Ray ray{{p.x, top, p.z}, {0, -1, 0}};
                float t;
                Vec3 n;
                if (!shape.Raycast(ray, 2.0f * s.scanHeight, t, n)) continue;
                int li = local(x, z);
                float y = top - t;
                if (y > hitY_[li]) {
                    hitY_[li] = y;
                    hitCollider_[li] = ci;
                }
            }
    }

    // Surfaces: what each hit floor collider says about the nodes on it.
    std::vector<const NavSurface*> surfaceOf(colliders.size(), nullptr);
    std::vector<bool> looked(colliders.size(), false);
    for (int z = rect.z0; z < rect.z1; ++z)
        for (int x = rect.x0; x < rect.x1; ++x) {
            int li = local(x, z);
            GridNode& node = nodes_[Index(x, z)];
            node.tag = 0;
            int ci = hitCollider_[li];
            if (ci < 0) {
                // Without a floor the node stays at the centre height and is closed, though a
                // modifier region can still open it.
                node.walkable = false;
                node.position = NodeCenter(x, z);
                continue;
            }
            node.position = NodeCenter(x, z);
            node.position.y = hitY_[li];
            node.walkable = true;
            if (!looked[ci]) {
                looked[ci] = true;
                surfaceOf[ci] = NavSurface::Of(*colliders[ci]);
            }
            if (const NavSurface* surface = surfaceOf[ci]) {
                node.tag = static_cast<uint8_t>(surface->tag);
                node.walkable = surface->walkable;
            }
        }

    // Obstacles: colliders standing in the column above a node's floor.
    float halfWidth = s.nodeSize * s.collisionDiameter * 0.5f;
    // The test column starts obstacleClearance above the floor and ends at characterHeight. For a
    // height of 2 and a clearance of 0.4 the half height is 0.8 and the centre lies 1.2 above the
    // floor, so it spans 0.4 to 2.0 and lower things don't block. A clearance at or above the
    // height leaves no column and skips the pass.
    float columnHalf = std::max(0.0f, s.characterHeight - s.obstacleClearance) * 0.5f;
    if (s.obstacleMask != 0 && columnHalf > 0.0f) {
        for (const Collider* c : colliders) {
            if (c->isTrigger || !(Layers::MaskOf(c->layer()) & s.obstacleMask)) continue;
            WorldShape shape = c->GetWorldShape();
            if (!shape.IsFinite()) continue;
            Bounds sb = shape.bounds();
            CellRect area = Intersect(RectOf(sb, halfWidth), rect);
            for (int z = area.z0; z < area.z1; ++z)
                for (int x = area.x0; x < area.x1; ++x) {
                    GridNode& node = nodes_[Index(x, z)];
                    if (!node.walkable) continue;
                    Vec3 cc = node.position + Vec3(0.0f, s.obstacleClearance + columnHalf, 0.0f);
                    Vec3 half(halfWidth, columnHalf, halfWidth);
                    Bounds column{cc - half, cc + half};
                    if (!column.Intersects(sb)) continue;
                    if (shape.Overlaps(WorldShape::Box(cc, Quat(1, 0, 0, 0), half))) node.walkable = false;
                }
        }
    }

    GraphModifierRegion::ApplyOnScan(*this, rect);
    // The passes above wrote nodes_ directly, and the regions mark only the nodes they change, so
    // the whole rectangle is marked here.
    MarkDirty(rect);
}

void GridGraph::MarkDirty(const CellRect& rect) {
    dirty_ = Union(dirty_, rect);
    regionsDirty_ = true;
    ++version_;
}

void GridGraph::MarkDirty(int index) {
    int x = XOf(index), z = ZOf(index);
    MarkDirty(CellRect{x, z, x + 1, z + 1});
}

void GridGraph::SetWalkable(int index, bool walkable) {
    if (index < 0 || index >= count()) return;
    // An edit that changes nothing leaves the grid clean, so it costs no rebuild and doesn't raise
    // the version.
    if (nodes_[index].walkable == walkable) return;
    nodes_[index].walkable = walkable;
    MarkDirty(index);
}

bool GridGraph::SetTag(int index, int tag) {
    if (tag < 0 || tag > 31) {
        Log::Error("GridGraph: tag " + std::to_string(tag) + " is outside 0..31; node left as it was");
        return false;
    }
    if (index < 0 || index >= count()) return false;
    if (nodes_[index].tag == tag) return true;
    nodes_[index].tag = static_cast<uint8_t>(tag);
    MarkDirty(index);
    return true;
}

void GridGraph::SetHeight(int index, float y) {
    if (index < 0 || index >= count() || !std::isfinite(y)) return;
    nodes_[index].position.y = y;
    MarkDirty(index);
}

void GridGraph::SetNode(int x, int z, bool walkable, int tag) {
    if (!InGrid(x, z)) return;
    SetWalkable(Index(x, z), walkable);
    SetTag(Index(x, z), tag);
}

bool GridGraph::FlatLinks() const {
    Refresh();
    // climbCuts_ counts the nodes that lost at least one link to maxClimb, so 0 means that height
    // differences have cut nothing.
    return climbCuts_ == 0;
}

uint8_t GridGraph::Links(int index) const {
    Refresh();
    return links_[index];
}

// Although const, this writes the cached data, so the first query after an edit is also a write.
// Links are redone only around the dirty rectangle, areas and counts for the whole grid.
void GridGraph::Refresh() const {
    if (!regionsDirty_ || nodes_.empty()) return;
    const int w = settings_.width, d = settings_.depth;
    const float climb = settings_.maxClimb;
    // Links depend on the neighbours' walkability: redo the dirty rectangle and a ring around it.
    CellRect r = Intersect({dirty_.x0 - 1, dirty_.z0 - 1, dirty_.x1 + 1, dirty_.z1 + 1}, {0, 0, w, d});
    for (int z = r.z0; z < r.z1; ++z)
        for (int x = r.x0; x < r.x1; ++x) {
            int i = Index(x, z);
            const GridNode& n = nodes_[i];
            uint8_t bits = 0;
            uint8_t cut = 0;
            if (n.walkable) {
                auto open = [&](int dx, int dz) {
                    int nx = x + dx, nz = z + dz;
                    if (nx < 0 || nz < 0 || nx >= w || nz >= d) return false;
                    const GridNode& m = nodes_[Index(nx, nz)];
                    if (!m.walkable) return false;
                    // A maxClimb of 0 turns the height limit off rather than demanding level
                    // ground. With 0.5, a step from 1.0 to 1.4 links and one to 1.6 doesn't; `cut`
                    // then records that height was the cause.
                    if (climb <= 0.0f || std::fabs(m.position.y - n.position.y) <= climb) return true;
                    cut = 1;
                    return false;
                };
                for (int dir = 0; dir < 4; ++dir)
                    if (open(kDx[dir], kDz[dir])) bits |= 1u << dir;
                for (int dir = 4; dir < 8; ++dir) {
                    // No corner cutting: both straight neighbours on the way must be linked too.
                    int dx = kDx[dir], dz = kDz[dir];
                    // Picks the two straight directions that make up the diagonal, relying on 0 to
                    // 3 being +x, +z, -x and -z: dx = 1, dz = -1 gives 0 and 3. Their bits must be
                    // settled first, hence the separate loop above.
                    int sx = dx > 0 ? 0 : 2, sz = dz > 0 ? 1 : 3;
                    if ((bits >> sx & 1u) && (bits >> sz & 1u) && open(dx, dz)) bits |= 1u << dir;
                }
            }
            links_[i] = bits;
            // Swaps the node's old share for its new one, so the total stays right though only
            // part of the grid is visited.
            climbCuts_ += cut - climbCut_[i];
            climbCut_[i] = cut;
        }
    dirty_ = {};

    // Connected regions, by flood fill over the links.
    for (auto& n : nodes_) n.area = 0;
    // One edit can join or split regions far from where it happened, so all areas are numbered
    // afresh. An area number kept from before a refresh may name another region afterwards.
    queue_.clear();
    queue_.reserve(nodes_.size());
    uint32_t next = 1;
    for (int start = 0; start < static_cast<int>(nodes_.size()); ++start) {
        if (!nodes_[start].walkable || nodes_[start].area != 0) continue;
        uint32_t area = next++;
        nodes_[start].area = area;
        queue_.clear();
        queue_.push_back(start);
        // The vector serves as the queue, with `head` moving on while nodes are appended. An area
        // is set before its node is pushed, so each node enters at most once.
        for (size_t head = 0; head < queue_.size(); ++head) {
            int i = queue_[head];
            uint8_t bits = links_[i];
            for (int dir = 0; dir < 4; ++dir) {  // straight links reach every node a diagonal reaches
                if (!(bits >> dir & 1u)) continue;
                int j = i + kDz[dir] * w + kDx[dir];
                if (nodes_[j].area == 0) {
                    nodes_[j].area = area;
                    queue_.push_back(j);
                }
            }
        }
    }

    std::fill(std::begin(tagCount_), std::end(tagCount_), 0u);
    std::fill(std::begin(walkableCount_), std::end(walkableCount_), 0u);
    for (const auto& n : nodes_) {
        ++tagCount_[n.tag];
        if (n.walkable) ++walkableCount_[n.tag];
    }
    regionsDirty_ = false;
}

bool GridGraph::Accepts(const GridNode& n, const NNConstraint& c) const {
    if (c.walkableOnly && !n.walkable) return false;
    if (!((c.tagMask >> n.tag) & 1u)) return false;
    return c.area == 0 || n.area == c.area;
}

// Works from the counts per tag instead of walking the nodes. It ignores c.area, so true means a
// match is possible, not certain, while false is final.
bool GridGraph::AnyNodeMatches(const NNConstraint& c) const {
    Refresh();
    for (int t = 0; t < 32; ++t)
        if ((c.tagMask >> t & 1u) && (c.walkableOnly ? walkableCount_[t] : tagCount_[t]) > 0) return true;
    return false;
}

// Searches square rings of nodes outwards from the cell under `p` until no farther ring can beat
// the best match. Distances include height, so the node directly below can lose to one beside it.
NNInfo GridGraph::GetNearest(const Vec3& p, const NNConstraint& c) const {
    NNInfo out;
    if (empty()) {
        if (!reportedEmpty_) {
            reportedEmpty_ = true;
            Log::Error("GridGraph: nearest-node query on an empty grid (not scanned yet); no node");
        }
        return out;
    }
    if (!Finite(p)) {
        Log::Error("GridGraph: nearest-node query at a NaN or infinite position; no node");
        return out;
    }
    // Also brings the areas up to date through Refresh, which Accepts relies on. It spares a
    // fruitless search when no node has a fitting tag and walkability.
    if (!AnyNodeMatches(c)) return out;

    const int w = settings_.width, d = settings_.depth;
    const float ns = settings_.nodeSize;
    Vec2 g = GridCoords(p);
    float fx = g.x - 0.5f, fz = g.y - 0.5f;  // node centres sit on whole numbers
    // Rounds to the nearest node centre and clamps positions beside the grid to its edge. With g.x
    // = 2.3, fx is 1.8 and cx is 2, the node spanning 2 to 3.
    int cx = static_cast<int>(std::clamp(std::floor(fx + 0.5f), 0.0f, static_cast<float>(w - 1)));
    int cz = static_cast<int>(std::clamp(std::floor(fz + 0.5f), 0.0f, static_cast<float>(d - 1)));
    int maxR = std::max(std::max(cx, w - 1 - cx), std::max(cz, d - 1 - cz));
    float best = std::numeric_limits<float>::infinity();
    float limit2 = std::isinf(c.maxDistance) ? best : c.maxDistance * c.maxDistance;

    auto visit = [&](int x, int z) {
        int i = Index(x, z);
        const GridNode& n = nodes_[i];
        if (!Accepts(n, c)) return;
        Vec3 dv = n.position - p;
        float d2 = glm::dot(dv, dv);
        if (d2 < best) {
            best = d2;
            out.node = i;
        }
    };
    for (int r = 0; r <= maxR; ++r) {
        // Lower bound of the distance to any node of this ring, side by side (in node units).
        float bound = std::numeric_limits<float>::infinity();
        int zl = std::max(0, cz - r), zh = std::min(d - 1, cz + r);
        int xl = std::max(0, cx - r), xh = std::min(w - 1, cx + r);
        auto side = [&](float perp, float along) { bound = std::min(bound, perp * perp + along * along); };
        if (cx + r < w) side(cx + r - fx, DistToRange(fz, zl, zh));
        if (r > 0 && cx - r >= 0) side(fx - (cx - r), DistToRange(fz, zl, zh));
        if (cz + r < d) side(cz + r - fz, DistToRange(fx, xl, xh));
        if (r > 0 && cz - r >= 0) side(fz - (cz - r), DistToRange(fx, xl, xh));
        float bound2 = bound * ns * ns;
        // The bound leaves out height, which can only add distance, and doesn't shrink from ring
        // to ring. Once it reaches the best match or passes the limit, the search is over.
        if (bound2 >= best || bound2 > limit2) break;
        if (r == 0) {
            visit(cx, cz);
            continue;
        }
        if (cz - r >= 0)
            for (int x = xl; x <= xh; ++x) visit(x, cz - r);
        if (cz + r < d)
            for (int x = xl; x <= xh; ++x) visit(x, cz + r);
        for (int z = std::max(0, cz - r + 1); z <= std::min(d - 1, cz + r - 1); ++z) {
            if (cx - r >= 0) visit(cx - r, z);
            if (cx + r < w) visit(cx + r, z);
        }
    }
    // The best match can still lie past the limit, because the ring bound is only a lower one.
    if (out.node < 0 || best > limit2) return NNInfo{};
    out.position = nodes_[out.node].position;
    out.distance = std::sqrt(best);
    return out;
}

// Keeps the node's own height and takes only x and z from `p`; a NaN or infinite coordinate falls
// back to the centre. `index` must be in range.
Vec3 GridGraph::ClosestPointOnNode(int index, const Vec3& p) const {
    const GridNode& n = nodes_[index];
    // Just inside the square, so that the point maps back to this node.
    float h = settings_.nodeSize * 0.5f * 0.999f;
    Vec3 q = n.position;
    if (std::isfinite(p.x)) q.x = std::clamp(p.x, n.position.x - h, n.position.x + h);
    if (std::isfinite(p.z)) q.z = std::clamp(p.z, n.position.z - h, n.position.z + h);
    return q;
}

}  // namespace engine
