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
// Index 8 stands for the start node, which has no parent: nothing is dropped.
constexpr std::array<uint8_t, 9> MakeBehind() {
    std::array<uint8_t, 9> masks{};
    for (int d = 0; d < 8; ++d)
        for (int e = 0; e < 8; ++e) {
            int dot = GridGraph::kDx[d] * GridGraph::kDx[e] + GridGraph::kDz[d] * GridGraph::kDz[e];
            if (d < 4 ? dot < 0 : dot <= 0) masks[d] |= static_cast<uint8_t>(1u << e);
        }
    return masks;
}
constexpr std::array<uint8_t, 9> kBehind = MakeBehind();

// The way back to the parent: skipped always (the parent is closed).
constexpr std::array<uint8_t, 9> MakeBack() {
    std::array<uint8_t, 9> masks{};
    for (int d = 0; d < 8; ++d)
        for (int e = 0; e < 8; ++e)
            if (GridGraph::kDx[e] == -GridGraph::kDx[d] && GridGraph::kDz[e] == -GridGraph::kDz[d])
                masks[d] = static_cast<uint8_t>(1u << e);
    return masks;
}
constexpr std::array<uint8_t, 9> kBack = MakeBack();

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
    const uint32_t open = (generation_ * 2) << 4, closed = (generation_ * 2 + 1) << 4;
    const int w = graph.width();
    // z = n / w by multiplication: exact for every node index of a grid within kMaxNodes.
    const uint64_t recip = ((uint64_t{1} << 40) + static_cast<uint64_t>(w) - 1) / static_cast<uint64_t>(w);
    const uint8_t* links = graph.links_.data();
    const bool anyTag = tagMask == kAllTags;
    const std::array<uint8_t, 9>& prune = anyTag && graph.FlatLinks() ? kBehind : kBack;
    int offset[9] = {};
    for (int d = 0; d < 8; ++d) offset[d] = GridGraph::kDz[d] * w + GridGraph::kDx[d];
    const int gx = goal % w, gz = goal / w;

    NodeState* st = state_.data();
    st[start] = {0, open | kStartDir};
    const uint32_t h0 = Octile(start % w - gx, start / w - gz);
    constexpr uint32_t kMask = kBuckets - 1;
    // Entries grow (rarely) before an expansion so that the pushes of that expansion need no check.
    if (entries_.size() < 256) entries_.resize(256);
    Entry* entries = entries_.data();
    int32_t room = static_cast<int32_t>(entries_.size()) - 8;  // used may reach this before an expansion
    int32_t* head = bucketHead_.data();
    uint64_t* bucketBits = bucketBits_;
    int32_t used = 0;    // entries taken this query
    int32_t queued = 0;  // entries still in a bucket
    entries[0] = {static_cast<uint32_t>(start), -1};
    head[h0 & kMask] = used++;
    bucketBits[(h0 & kMask) >> 6] |= uint64_t{1} << (h0 & 63);
    ++queued;

    uint32_t f = h0;  // the f of the bucket being emptied
    bool found = false;
    int expanded = 0;
    while (queued > 0) {
        uint32_t b = f & kMask;
        if (!((bucketBits[b >> 6] >> (b & 63)) & 1u)) {
            // The next non-empty bucket up the ring (one exists: queued > 0).
            uint32_t wi = b >> 6;
            uint64_t word = bucketBits[wi] & (~uint64_t{0} << (b & 63));
            while (word == 0) {
                wi = (wi + 1) & (kBuckets / 64 - 1);
                word = bucketBits[wi];
            }
            const uint32_t nb = (wi << 6) | static_cast<uint32_t>(__builtin_ctzll(word));
            f += (nb - b) & kMask;
            b = nb;
        }
        Entry& e = entries[head[b]];
        const int n = static_cast<int>(e.node);
        --queued;
        head[b] = e.next;
        if (e.next < 0) bucketBits[b >> 6] &= ~(uint64_t{1} << (b & 63));
        NodeState& ns = st[n];
        if (ns.mark >= closed) continue;  // a stale copy of a node already done
        ns.mark = closed | (ns.mark & 15u);
        ++expanded;
        if (n == goal) {
            found = true;
            break;
        }
        if (used > room) {
            entries_.resize(entries_.size() * 2);
            room = static_cast<int32_t>(entries_.size()) - 8;
            entries = entries_.data();
        }
        const int nz = static_cast<int>((static_cast<uint64_t>(n) * recip) >> 40);
        const int nx = n - nz * w;
        const uint32_t g = ns.g;
        uint32_t bits = links[n];
        bits &= ~static_cast<uint32_t>(prune[ns.mark & 15u]);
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
            const uint32_t b =
                (ng + Octile(nx + GridGraph::kDx[d] - gx, nz + GridGraph::kDz[d] - gz)) & kMask;
            entries[used] = {static_cast<uint32_t>(m), head[b]};
            head[b] = used++;
            bucketBits[b >> 6] |= uint64_t{1} << (b & 63);
            ++queued;
        }
    }
    // Leave the ring empty for the next query.
    for (uint32_t wi = 0; wi < kBuckets / 64; ++wi)
        for (uint64_t word = bucketBits[wi]; word; word &= word - 1)
            head[(wi << 6) | static_cast<uint32_t>(__builtin_ctzll(word))] = -1;
    std::fill(std::begin(bucketBits_), std::end(bucketBits_), uint64_t{0});
    expanded_ = expanded;
    if (!found) return false;
    cost = st[goal].g;
    for (int n = goal;; n -= offset[st[n].mark & 15u]) {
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
