/*
 * Checks path search, smoothing, nearest-node lookup and the refusal of bad input on small grids.
 * Hand-made grids come from text rows through BuildGrid, others from random blocking with a fixed
 * seed. Where an answer is hard to write down, a slow but plain method gives it: ReferenceCost for
 * path costs, a scan of the whole grid for nearest nodes. Searches work on node indexes and fill a
 * list of nodes and a cost; smoothing then works on the positions of those nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>

#include "engine/core/TestLogCapture.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/NavTestSupport.h"

using namespace engine;

namespace {

// Plain Dijkstra with the same moves and costs, as the reference for optimality. On flat grids it judges the
// moves from walkability alone; with heights it follows the grid's links.
uint32_t ReferenceCost(const GridGraph& g, int start, int goal, bool useLinks = false) {
    std::vector<uint32_t> dist(g.count(), UINT32_MAX);
    using Item = std::pair<uint32_t, int>;
    // std::greater turns the queue round, so the lowest cost comes out first; the search depends
    // on that order.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // A node is pushed again whenever a cheaper way to it is found, and the older entry stays
        // in the queue. Its cost no longer matches the recorded one, so it is dropped here.
        if (d != dist[n]) continue;
        // Costs leave the queue in rising order, so the first current entry for the goal is
        // already the cheapest.
        if (n == goal) return d;
        int x = g.XOf(n), z = g.ZOf(n);
        for (int dir = 0; dir < 8; ++dir) {
            int nx = x + GridGraph::kDx[dir], nz = z + GridGraph::kDz[dir];
            if (useLinks) {
                if (!g.Linked(n, dir)) continue;
            } else {
                if (!g.InGrid(nx, nz) || !g.node(g.Index(nx, nz)).walkable) continue;
                // Directions 4 to 7 are the diagonals, and they need both side nodes free: going
                // from (0, 0) to (1, 1) requires (1, 0) and (0, 1). Both lie inside the grid
                // whenever the target does, so they need no range check.
                if (dir >= 4 && (!g.node(g.Index(nx, z)).walkable || !g.node(g.Index(x, nz)).walkable))
                    continue;
            }
            uint32_t nd = d + (dir < 4 ? GridGraph::kStraightCost : GridGraph::kDiagonalCost);
            int m = g.Index(nx, nz);
            if (nd < dist[m]) {
                dist[m] = nd;
                open.push({nd, m});
            }
        }
    }
    return UINT32_MAX;
}

uint32_t Cost(int straight, int diagonal) {
    return straight * GridGraph::kStraightCost + diagonal * GridGraph::kDiagonalCost;
}

}  // namespace

TEST(GridPathfinderTest, FindsOptimalPathsOnHandMadeGrids) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int sx, sz, gx, gz;
        uint32_t cost;  // UINT32_MAX: no path
    };
    // One below the "no path" value, so such a case still counts as one where a path must be
    // found, while its cost is checked against ReferenceCost alone.
    constexpr uint32_t kReference = UINT32_MAX - 1;  // as the reference search finds it
    // Costs are counted by hand. For the wall with a gap, the way from (0, 0) to (1, 3) takes one
    // diagonal and two straight steps, crossing to (3, 3) takes two straight ones because corners
    // may not be cut, and the climb to (4, 0) mirrors the start: six straight, two diagonal.
    std::vector<Case> cases = {
        {"open diagonal", {".....", ".....", ".....", ".....", "....."}, 0, 0, 4, 4, Cost(0, 4)},
        {"open knight", {".....", ".....", "....."}, 0, 0, 4, 2, Cost(2, 2)},
        {"wall with a gap", {"..#..", "..#..", "..#..", ".....", "....."}, 0, 0, 4, 0, Cost(6, 2)},
        {"no corner cutting between two blocks", {".#", "#."}, 0, 0, 1, 1, UINT32_MAX},
        {"corner of one block forces two steps", {"..", "#."}, 0, 0, 1, 1, Cost(2, 0)},
        {"walled in", {"...#.", "####.", "....."}, 0, 0, 4, 2, UINT32_MAX},
        {"start is goal", {"..."}, 1, 0, 1, 0, 0},
        {"long detour", {".#......", ".#.####.", ".#.#..#.", ".#.#.##.", "...#...."}, 0, 0, 4, 2, kReference},
    };
    GridPathfinder finder;
    for (const auto& c : cases) {
        GridGraph g;
        BuildGrid(g, c.rows);
        std::vector<int> nodes;
        uint32_t cost = 0;
        bool found = finder.Search(g, g.Index(c.sx, c.sz), g.Index(c.gx, c.gz), nodes, cost);
        EXPECT_EQ(found, c.cost != UINT32_MAX) << c.what;
        if (!found) {
            EXPECT_TRUE(nodes.empty()) << c.what;
            continue;
        }
        if (c.cost != kReference) {
            EXPECT_EQ(cost, c.cost) << c.what;
        }
        EXPECT_EQ(cost, ReferenceCost(g, nodes.front(), nodes.back())) << c.what;
        EXPECT_EQ(nodes.front(), g.Index(c.sx, c.sz)) << c.what;
        EXPECT_EQ(nodes.back(), g.Index(c.gx, c.gz)) << c.what;
        // Every step is a link of the grid (so no corner was cut).
        for (size_t i = 1; i < nodes.size(); ++i) {
            // Turns the step back into a direction number. A jump to anything but one of the eight
            // neighbours leaves dir at -1, and the assertion stops the test before that is used as
            // a direction.
            int dx = g.XOf(nodes[i]) - g.XOf(nodes[i - 1]), dz = g.ZOf(nodes[i]) - g.ZOf(nodes[i - 1]);
            int dir = -1;
            for (int d = 0; d < 8; ++d)
                if (GridGraph::kDx[d] == dx && GridGraph::kDz[d] == dz) dir = d;
            ASSERT_GE(dir, 0) << c.what;
            EXPECT_TRUE(g.Linked(nodes[i - 1], dir)) << c.what;
        }
    }
}

TEST(GridPathfinderTest, MatchesDijkstraOnRandomGridsAndReusesItsBuffers) {
    std::mt19937 rng(7);
    GridPathfinder finder;  // one finder for every grid and query
    std::vector<int> nodes;
    for (int grid = 0; grid < 6; ++grid) {
        GridGraph g;
        g.Create(FlatSettings(24 + grid * 5, 20));
        std::bernoulli_distribution blocked(0.3);
        // Odd grids get terraces too high to climb in places, so links no longer follow walkability alone.
        const bool terraced = grid % 2 == 1;
        std::uniform_int_distribution<int> level(0, 2);
        for (int i = 0; i < g.count(); ++i) {
            g.SetWalkable(i, !blocked(rng));
            // Every fourth column gets a height of 0, 0.3 or 0.6 at random, so neighbouring nodes
            // can differ in height both along such a column and across its sides.
            if (terraced && g.XOf(i) % 4 == 0) g.SetHeight(i, 0.3f * level(rng));
        }
        // The reference search follows links just for terraced grids, so the grid has to agree
        // about which kind it is before the costs can be compared.
        ASSERT_EQ(g.FlatLinks(), !terraced);
        std::uniform_int_distribution<int> pick(0, g.count() - 1);
        for (int q = 0; q < 40; ++q) {
            int a = pick(rng), b = pick(rng);
            uint32_t cost = 0;
            bool found = finder.Search(g, a, b, nodes, cost);
            // Random picks can land on blocked nodes. ReferenceCost does not look at its start
            // node, and with a equal to b it would return 0 even on a blocked one, so that case is
            // settled here.
            uint32_t ref =
                g.node(a).walkable && g.node(b).walkable ? ReferenceCost(g, a, b, terraced) : UINT32_MAX;
            ASSERT_EQ(found, ref != UINT32_MAX) << "grid " << grid << " query " << q;
            if (found) {
                ASSERT_EQ(cost, ref) << "grid " << grid << " query " << q;
            }
        }
    }
}

TEST(GridPathfinderTest, TraversableTagsLimitTheWay) {
    GridGraph g;
    BuildGrid(g, {".....", "22222", "..3.."});
    GridPathfinder finder;
    std::vector<int> nodes;
    uint32_t cost;
    // Bit t of the mask stands for tag t. Clearing bit 2 closes the whole middle row, which parts
    // the top row from the bottom one; with the default mask the way is two straight steps.
    uint32_t noTag2 = ~(1u << 2);
    EXPECT_FALSE(finder.Search(g, g.Index(0, 0), g.Index(0, 2), nodes, cost, noTag2));
    EXPECT_TRUE(finder.Search(g, g.Index(0, 0), g.Index(0, 2), nodes, cost));
    EXPECT_EQ(cost, Cost(2, 0));
}

TEST(GridPathfinderTest, SmoothingWalksStraightWhereTheFloorAllows) {
    GridGraph g;
    BuildGrid(g, {"..........", "..........", "....##....", "....##....", ".........."});
    GridPathfinder finder;
    std::vector<int> nodes;
    uint32_t cost;

    // Searches, turns the nodes into positions and lets Smooth shorten that list in place. The
    // nodes and cost variables are shared by the calls and overwritten each time.
    auto smoothPath = [&](int ax, int az, int bx, int bz) {
        finder.Search(g, g.Index(ax, az), g.Index(bx, bz), nodes, cost);
        std::vector<Vec3> pts;
        for (int n : nodes) pts.push_back(g.NodePosition(n));
        finder.Smooth(g, pts);
        return pts;
    };
    auto open = smoothPath(0, 0, 9, 1);
    EXPECT_EQ(open.size(), 2u) << "a knight-like move across open floor is one straight line";

    auto around = smoothPath(0, 3, 9, 2);
    ASSERT_GT(around.size(), 2u) << "the block must be walked around";
    for (size_t i = 1; i < around.size(); ++i)
        EXPECT_TRUE(GridPathfinder::LineOfSight(g, around[i - 1], around[i])) << "segment " << i;
    // Shows that the bends are needed: the straight line from the first point to the last is
    // blocked.
    EXPECT_FALSE(GridPathfinder::LineOfSight(g, around.front(), around.back()));

    // A line exactly through the corner between two blocks is not walkable; on open floor it is.
    for (bool blocked : {true, false}) {
        // In the first grid the blocks at (1, 0) and (0, 1) touch at the point (1, 1), and the
        // line from (0.5, 0.5) to (2.5, 2.5) runs right through it.
        GridGraph diag;
        BuildGrid(diag, blocked ? std::vector<std::string>{".#.", "#..", "..."}
                                : std::vector<std::string>{"...", "...", "..."});
        EXPECT_EQ(
            GridPathfinder::LineOfSight(diag, diag.NodePosition(0), diag.NodePosition(diag.Index(2, 2))),
            !blocked);
    }
}

TEST(GridGraphTest, NearestNodeUnderEachConstraint) {
    GridGraph g;
    // z = 0 row first.
    BuildGrid(g, {"0001133", "0#01133", "0002222", "#######"});
    g.SetNode(0, 0, true, 0);
    const uint32_t ground = 10;  // tags 1 and 3
    const uint32_t space = 1;    // tag 0

    struct Case {
        const char* what;
        Vec3 p;
        NNConstraint c;
        int x, z;  // -1: none
    };
    // Expected nodes follow from distances to node centres. In "within reach" the nearest tag-2
    // centre is (3.5, 2.5), 2 units from the point and beyond the limit of 1.5, so there is no
    // result.
    std::vector<Case> cases = {
        {"under the point", {4.5f, 0, 0.5f}, NNConstraint::Walkable(), 4, 0},
        {"any node, even blocked", {1.5f, 0, 1.5f}, NNConstraint::None(), 1, 1},
        {"walkable only skips the block", {1.4f, 0, 1.5f}, NNConstraint::Walkable(), 0, 1},
        {"ground tags", {0.5f, 0, 2.5f}, NNConstraint::Walkable(ground), 3, 1},
        {"space tag", {6.5f, 0, 2.5f}, NNConstraint::Walkable(space), 2, 2},
        {"tag 3 only", {3.5f, 0, 0.2f}, NNConstraint::Walkable(1u << 3), 5, 0},
        {"off the grid", {-20.0f, 0, 1.5f}, NNConstraint::Walkable(), 0, 1},
        {"far off a corner", {50.0f, 0, -50.0f}, NNConstraint::Walkable(ground), 6, 0},
        {"no such tag", {3.0f, 0, 1.0f}, NNConstraint::Walkable(1u << 9), -1, -1},
        {"within reach",
         {3.5f, 0, 0.5f},
         [] {
             auto c = NNConstraint::Walkable(1u << 2);
             c.maxDistance = 1.5f;
             return c;
         }(),
         -1,
         -1},
    };
    for (const auto& c : cases) {
        NNInfo n = g.GetNearest(c.p, c.c);
        if (c.x < 0) {
            EXPECT_FALSE(n) << c.what;
            continue;
        }
        ASSERT_TRUE(n) << c.what;
        EXPECT_EQ(g.XOf(n.node), c.x) << c.what;
        EXPECT_EQ(g.ZOf(n.node), c.z) << c.what;
        EXPECT_EQ(n.position, g.NodePosition(n.node)) << c.what;
    }

    // Matches a scan of every node, for many points on and off the grid.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-3.0f, 10.0f);
    for (int i = 0; i < 300; ++i) {
        // The height runs from -0.6 to 2, so the points lie below and above the floor and the
        // distance is tested in three dimensions.
        Vec3 p(coord(rng), coord(rng) * 0.2f, coord(rng));
        for (uint32_t mask : {NNConstraint::kAllTags, ground, space}) {
            float best = INFINITY;
            for (int k = 0; k < g.count(); ++k)
                if (g.node(k).walkable && (mask >> g.node(k).tag & 1u))
                    best = std::min(best, glm::length(g.NodePosition(k) - p));
            NNInfo n = g.GetNearest(p, NNConstraint::Walkable(mask));
            ASSERT_TRUE(n);
            // Compares distances rather than node indexes, since two nodes can be equally near.
            ASSERT_NEAR(n.distance, best, 1e-4f);
        }
    }
}

TEST(GridGraphTest, BadQueriesAndEditsAreLoggedAndChangeNothing) {
    TestLogCapture log;
    GridGraph empty;
    EXPECT_FALSE(empty.GetNearest({0, 0, 0}));
    EXPECT_FALSE(empty.GetNearest({1, 0, 0})) << "logged once, still no node";
    // Two queries on the empty graph leave one error, so the message is not repeated for the
    // second.
    EXPECT_EQ(log.errors.size(), 1u);

    GridGraph g;
    BuildGrid(g, {"...", "..."});
    log.errors.clear();
    EXPECT_FALSE(g.GetNearest({NAN, 0, 0}));
    // Tags run from 0 to 31, one for each bit of the 32-bit masks; 32 and -1 are the first values
    // outside.
    EXPECT_FALSE(g.SetTag(0, 32));
    EXPECT_FALSE(g.SetTag(0, -1));
    EXPECT_EQ(g.node(0).tag, 0);
    EXPECT_FALSE(g.Create(FlatSettings(0, 5)));
    EXPECT_FALSE(g.Create(FlatSettings(5, 5, NAN)));
    EXPECT_FALSE(g.Create(FlatSettings(2048, 2048)));
    // One error for each refusal since the clear: the NaN point, two tags and three calls to
    // Create.
    EXPECT_EQ(log.errors.size(), 6u);
    EXPECT_EQ(g.count(), 6) << "refused settings keep the grid";
}
