#include "engine/nav/GridPathfinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

inline uint32_t Octile(int dx, int dz) {
    dx = std::abs(dx);
    dz = std::abs(dz);
    int lo = std::min(dx, dz), hi = std::max(dx, dz);
    return GridGraph::kStraightCost * static_cast<uint32_t>(hi) +
           (GridGraph::kDiagonalCost - GridGraph::kStraightCost) * static_cast<uint32_t>(lo);
}

// Neighbours never worth a look after arriving in direction d: the parent could reach them at least as
// cheaply (only true while links follow walkability alone). Straight arrivals drop the three behind;
// diagonal ones also the two beside the parent.
constexpr std::array<uint8_t, 8> MakeBehind() {
    std::array<uint8_t, 8> masks{};
    for (int d = 0; d < 8; ++d)
        for (int e = 0; e < 8; ++e) {
            int dot = GridGraph::kDx[d] * GridGraph::kDx[e] + GridGraph::kDz[d] * GridGraph::kDz[e];
            if (d < 4 ? dot < 0 : dot <= 0) masks[d] |= static_cast<uint8_t>(1u << e);
        }
    return masks;
}
constexpr std::array<uint8_t, 8> kBehind = MakeBehind();

// The way back to the parent: skipped always (the parent is closed).
constexpr std::array<uint8_t, 8> MakeBack() {
    std::array<uint8_t, 8> masks{};
    for (int d = 0; d < 8; ++d)
        for (int e = 0; e < 8; ++e)
            if (GridGraph::kDx[e] == -GridGraph::kDx[d] && GridGraph::kDz[e] == -GridGraph::kDz[d])
                masks[d] = static_cast<uint8_t>(1u << e);
    return masks;
}
constexpr std::array<uint8_t, 8> kBack = MakeBack();

constexpr uint32_t kStepCost[8] = {
    GridGraph::kStraightCost, GridGraph::kStraightCost, GridGraph::kStraightCost, GridGraph::kStraightCost,
    GridGraph::kDiagonalCost, GridGraph::kDiagonalCost, GridGraph::kDiagonalCost, GridGraph::kDiagonalCost};

}  // namespace

void GridPathfinder::Prepare(int nodeCount) {
    if (state_.size() != static_cast<size_t>(nodeCount)) {
        state_.assign(nodeCount, NodeState{0, 0});
        generation_ = 0;
    }
    if (++generation_ >= (1u << 27)) {  // the marks would overflow: start the count again
        std::fill(state_.begin(), state_.end(), NodeState{0, 0});
        generation_ = 1;
    }
}

namespace {

// Binary min-heap over a plain buffer whose size the search keeps in a register.
inline void HeapPush(uint64_t* h, size_t& size, uint64_t item) {
    size_t i = size++;
    while (i > 0) {
        size_t parent = (i - 1) >> 1;
        if (h[parent] <= item) break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = item;
}

inline uint64_t HeapPop(uint64_t* h, size_t& size) {
    const uint64_t top = h[0];
    const uint64_t last = h[--size];
    const size_t n = size;
    if (n == 0) return top;
    // Bottom-up: walk the hole down along the smaller children to a leaf, then let the last item rise
    // from there (it belongs near the bottom, so it rarely rises far). One comparison per level.
    size_t i = 0;
    for (size_t child = 1; child < n; child = 2 * i + 1) {
        // Branch-free choice of the smaller child: which one it is cannot be predicted.
        if (child + 1 < n) child += h[child + 1] < h[child];
        h[i] = h[child];
        i = child;
    }
    while (i > 0) {
        size_t parent = (i - 1) >> 1;
        if (h[parent] <= last) break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = last;
    return top;
}

}  // namespace

bool GridPathfinder::Search(const GridGraph& graph, int start, int goal, std::vector<int>& nodes,
                            uint32_t& cost, uint32_t tagMask) {
    nodes.clear();
    cost = 0;
    expanded_ = 0;
    const int count = graph.count();
    if (start < 0 || goal < 0 || start >= count || goal >= count) return false;
    graph.Refresh();
    const std::vector<GridNode>& gn = graph.nodes_;
    if (!gn[start].walkable || !gn[goal].walkable) return false;
    if (gn[start].area != gn[goal].area) return false;  // different islands: no need to search
    if (((tagMask >> gn[goal].tag) & 1u) == 0 && start != goal) return false;

    Prepare(count);
    const uint32_t open = (generation_ * 2) << 3, closed = (generation_ * 2 + 1) << 3;
    const int w = graph.width();
    // z = n / w by multiplication: exact for every node index of a grid within kMaxNodes.
    const uint64_t recip = ((uint64_t{1} << 40) + static_cast<uint64_t>(w) - 1) / static_cast<uint64_t>(w);
    const uint8_t* links = graph.links_.data();
    const bool anyTag = tagMask == kAllTags;
    const std::array<uint8_t, 8>& prune = anyTag && graph.FlatLinks() ? kBehind : kBack;
    int offset[8];
    for (int d = 0; d < 8; ++d) offset[d] = GridGraph::kDz[d] * w + GridGraph::kDx[d];
    const int gx = goal % w, gz = goal / w;

    NodeState* st = state_.data();
    st[start] = {0, open};
    const uint32_t h0 = Octile(start % w - gx, start / w - gz);
    // Heap ties on f go to the node nearer the goal: a coarse h sits between f and the node index.
    int hShift = 0;
    while ((h0 >> hShift) > 2047u) ++hShift;
    auto key = [hShift](uint32_t f, uint32_t h, int node) {
        uint64_t hq = std::min<uint64_t>(h >> hShift, 4095u);
        return (static_cast<uint64_t>(f) << 32) | (hq << 20) | static_cast<uint32_t>(node);
    };
    // Buffers grow (rarely) before an expansion so that the pushes of that expansion need no check.
    if (heap_.size() < 256) heap_.resize(256);
    if (ties_.size() < 256) ties_.resize(256);
    uint64_t* heap = heap_.data();
    uint64_t* ties = ties_.data();
    size_t heapSize = 0, tieSize = 0;
    HeapPush(heap, heapSize, key(h0, h0, start));

    bool found = false;
    int expanded = 0;
    for (;;) {
        uint64_t item;
        if (tieSize > 0) {
            item = ties[--tieSize];
        } else if (heapSize > 0) {
            item = HeapPop(heap, heapSize);
        } else {
            break;
        }
        const uint32_t f = static_cast<uint32_t>(item >> 32);
        const int n = static_cast<int>(item & 0xFFFFFu);
        NodeState& ns = st[n];
        if (ns.mark >= closed) continue;  // a stale copy of a node already done
        ns.mark = closed | (ns.mark & 7u);
        ++expanded;
        if (n == goal) {
            found = true;
            break;
        }
        if (heapSize + 8 > heap_.size()) {
            heap_.resize(heap_.size() * 2);
            heap = heap_.data();
        }
        if (tieSize + 8 > ties_.size()) {
            ties_.resize(ties_.size() * 2);
            ties = ties_.data();
        }
        const int nz = static_cast<int>((static_cast<uint64_t>(n) * recip) >> 40);
        const int nx = n - nz * w;
        const uint32_t g = ns.g;
        uint32_t bits = links[n];
        if (n != start) bits &= ~static_cast<uint32_t>(prune[ns.mark & 7u]);
        while (bits) {
            const int d = __builtin_ctz(bits);
            bits &= bits - 1;
            const int m = n + offset[d];
            NodeState& ms = st[m];
            const uint32_t ng = g + kStepCost[d];
            // Closed nodes have their final g, so this also skips them.
            if (ms.mark >= open && ng >= ms.g) continue;
            if (!anyTag && !((tagMask >> gn[m].tag) & 1u)) continue;
            ms.g = ng;
            ms.mark = open | static_cast<uint32_t>(d);
            const uint32_t hm = Octile(nx + GridGraph::kDx[d] - gx, nz + GridGraph::kDz[d] - gz);
            const uint32_t fm = ng + hm;
            const uint64_t next = key(fm, hm, m);
            if (fm == f)
                ties[tieSize++] = next;
            else
                HeapPush(heap, heapSize, next);
        }
    }
    expanded_ = expanded;
    if (!found) return false;
    cost = st[goal].g;
    for (int n = goal;; n -= offset[st[n].mark & 7u]) {
        nodes.push_back(n);
        if (n == start) break;
    }
    std::reverse(nodes.begin(), nodes.end());
    return true;
}

bool GridPathfinder::LineOfSight(const GridGraph& graph, const Vec3& a, const Vec3& b, uint32_t tagMask) {
    if (graph.empty()) return false;
    Vec2 ga = graph.GridCoords(a), gb = graph.GridCoords(b);
    if (!std::isfinite(ga.x) || !std::isfinite(ga.y) || !std::isfinite(gb.x) || !std::isfinite(gb.y))
        return false;
    int x = static_cast<int>(std::floor(ga.x)), z = static_cast<int>(std::floor(ga.y));
    const int xe = static_cast<int>(std::floor(gb.x)), ze = static_cast<int>(std::floor(gb.y));
    if (!graph.InGrid(x, z) || !graph.InGrid(xe, ze)) return false;
    int i = graph.Index(x, z);
    if (!graph.node(i).walkable) return false;

    const float dx = gb.x - ga.x, dz = gb.y - ga.y;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float tdx = sx ? 1.0f / std::fabs(dx) : kInf, tdz = sz ? 1.0f / std::fabs(dz) : kInf;
    float tx = sx > 0 ? (x + 1 - ga.x) / dx : (sx < 0 ? (ga.x - x) / -dx : kInf);
    float tz = sz > 0 ? (z + 1 - ga.y) / dz : (sz < 0 ? (ga.y - z) / -dz : kInf);
    const int straightX = sx > 0 ? 0 : 2, straightZ = sz > 0 ? 1 : 3;
    const int diagonal = sx > 0 ? (sz > 0 ? 4 : 7) : (sz > 0 ? 5 : 6);
    int guard = std::abs(xe - x) + std::abs(ze - z) + 2;
    const bool anyTag = tagMask == kAllTags;

    while (x != xe || z != ze) {
        if (--guard < 0) return false;  // rounding walked past the end: be cautious
        int dir;
        if (std::fabs(tx - tz) < 1e-6f) {
            // Exactly through a corner: only where a diagonal step is allowed.
            dir = diagonal;
            x += sx;
            z += sz;
            tx += tdx;
            tz += tdz;
        } else if (tx < tz) {
            dir = straightX;
            x += sx;
            tx += tdx;
        } else {
            dir = straightZ;
            z += sz;
            tz += tdz;
        }
        if (!graph.Linked(i, dir)) return false;
        i = graph.Index(x, z);
        if (!anyTag && !((tagMask >> graph.node(i).tag) & 1u)) return false;
    }
    return true;
}

void GridPathfinder::Smooth(const GridGraph& graph, std::vector<Vec3>& points, uint32_t tagMask) {
    if (points.size() < 3) return;
    scratch_.clear();
    scratch_.push_back(points.front());
    size_t anchor = 0;
    for (size_t i = 2; i < points.size(); ++i) {
        if (!LineOfSight(graph, points[anchor], points[i], tagMask)) {
            scratch_.push_back(points[i - 1]);
            anchor = i - 1;
        }
    }
    scratch_.push_back(points.back());
    points.assign(scratch_.begin(), scratch_.end());
}

}  // namespace engine
