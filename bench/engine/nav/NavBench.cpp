// Navigation benchmarks: A* paths per second on random 30 % obstacle grids, beside Boost Graph's
// astar_search on the identical grids and queries; nearest-node queries; a frame of 100 walking agents.
// Run a Release build: ./build-rel/bench/engine/nav/bench_nav

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/PathAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#ifdef SW_HAVE_BOOST_GRAPH
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#endif

using namespace engine;

namespace {

// A benchmark that needs more than 200 paths starts over from the first query, so long runs repeat
// the same mix of short and long paths.
constexpr int kQueries = 200;

struct Fixture {
    // Shared by the benchmarks of a size, so they only read it; the agent benchmark works on its
    // own copy.
    GridGraph graph;
    std::vector<std::pair<int, int>> queries;  // reachable pairs
    // costs[i] belongs to queries[i]: both are pushed together, and the A* benchmarks check their
    // results against it.
    std::vector<uint32_t> costs;               // ours, per query
};

GridScanSettings Settings(int n) {
    GridScanSettings s;
    s.width = n;
    s.depth = n;
    // Centred on half its size, so with one-unit cells the grid spans 0 to n on x and z, the range
    // BM_NearestNode draws its points around.
    s.center = Vec3(n * 0.5f, 0, n * 0.5f);
    return s;
}

// The same grid and queries for every benchmark of a size: seeded by the size.
Fixture& FixtureFor(int n) {
    // Built on first use and kept until the program ends. The fixture lives on the heap, so
    // returned references stay valid when another size is added.
    static std::map<int, std::unique_ptr<Fixture>> cache;
    auto& slot = cache[n];
    if (slot) return *slot;
    slot = std::make_unique<Fixture>();
    Fixture& f = *slot;
    f.graph.Create(Settings(n));
    // The draws come in a fixed order: blocked and tag for each node, then the query pairs. An
    // extra or reordered draw changes the grid or the queries, and figures can no longer be
    // compared with earlier ones.
    std::mt19937 rng(1000 + n);
    std::bernoulli_distribution blocked(0.3);
    std::uniform_int_distribution<int> tag(0, 3);
    for (int i = 0; i < f.graph.count(); ++i) {
        f.graph.SetWalkable(i, !blocked(rng));
        f.graph.SetTag(i, tag(rng));
    }
    std::uniform_int_distribution<int> pick(0, f.graph.count() - 1);
    GridPathfinder finder;
    std::vector<int> nodes;
    // Draws until 200 pairs pass, however many are rejected. A pair may repeat, or start and end
    // on the same node.
    while (static_cast<int>(f.queries.size()) < kQueries) {
        int a = pick(rng), b = pick(rng);
        const GridNode &na = f.graph.node(a), &nb = f.graph.node(b);
        // Two walkable nodes of one area are connected, which is why the search below needs no
        // check for a missing path.
        if (!na.walkable || !nb.walkable || na.area != nb.area) continue;
        uint32_t cost;
        finder.Search(f.graph, a, b, nodes, cost);
        f.queries.push_back({a, b});
        f.costs.push_back(cost);
    }
    return f;
}

void BM_AStarOurs(benchmark::State& state) {
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    GridPathfinder finder;
    std::vector<int> nodes;
    size_t q = 0, paths = 0, expanded = 0;
    for (auto _ : state) {
        auto [a, b] = f.queries[q];
        uint32_t cost;
        finder.Search(f.graph, a, b, nodes, cost);
        // The search is deterministic, so any difference from the cost recorded in the fixture
        // means that the timed work is not the work that was set up.
        if (cost != f.costs[q]) state.SkipWithError("cost changed between runs");
        expanded += finder.expanded();
        benchmark::DoNotOptimize(nodes.data());
        q = (q + 1) % f.queries.size();
        ++paths;
    }
    state.SetItemsProcessed(static_cast<int64_t>(paths));
    // Average search effort per path; it tells a change in the number of nodes visited from a
    // change in the time spent on each.
    state.counters["expanded/path"] = static_cast<double>(expanded) / static_cast<double>(paths);
}

// Nearest nodes at both ends, A*, then smoothing: what an agent's destination costs.
void BM_FullPathOurs(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Fixture& f = FixtureFor(n);
    GridPathfinder finder;
    Path path;
    size_t q = 0, paths = 0;
    for (auto _ : state) {
        auto [a, b] = f.queries[q];
        finder.Search(f.graph, a, b, path.nodes, path.cost);
        // The path is reused to keep its capacity. Without the clear, the points of the previous
        // query would stay in front of the new ones.
        path.points.clear();
        for (int node : path.nodes) path.points.push_back(f.graph.NodePosition(node));
        // Smooths the points in place, so they have to be rebuilt from the nodes for each query.
        finder.Smooth(f.graph, path.points);
        benchmark::DoNotOptimize(path.points.data());
        q = (q + 1) % f.queries.size();
        ++paths;
    }
    state.SetItemsProcessed(static_cast<int64_t>(paths));
}
BENCHMARK(BM_FullPathOurs)->Arg(64)->Arg(128)->Arg(256);

#ifdef SW_HAVE_BOOST_GRAPH
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, uint32_t>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// astar_search has no early exit of its own and would go on until its queue is empty; throwing
// from the visitor is the usual way out.
struct FoundGoal {};

// Stops when the goal is taken from the queue, not when it is first seen: only then is its
// distance final under a consistent heuristic such as Octile.
class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(Vertex goal) : goal_(goal) {}
    void examine_vertex(Vertex u, const BoostGraph&) {
        if (u == goal_) throw FoundGoal{};
    }

private:
    Vertex goal_;
};

// The cost of the shortest way on a grid without obstacles, so it never exceeds the real cost.
// Vertices are numbered row by row: at width 64, goal 130 is x = 2, z = 2.
class Octile : public boost::astar_heuristic<BoostGraph, uint32_t> {
public:
    Octile(int width, Vertex goal)
        : w_(width), gx_(static_cast<int>(goal) % width), gz_(static_cast<int>(goal) / width) {}
    uint32_t operator()(Vertex v) const {
        int dx = std::abs(static_cast<int>(v) % w_ - gx_), dz = std::abs(static_cast<int>(v) / w_ - gz_);
        int lo = std::min(dx, dz), hi = std::max(dx, dz);
        // With offsets 3 and 5, hi = 5 and lo = 3: five straight steps, three of them raised to
        // diagonals, which equals three diagonal and two straight steps.
        return GridGraph::kStraightCost * hi + (GridGraph::kDiagonalCost - GridGraph::kStraightCost) * lo;
    }

private:
    int w_, gx_, gz_;
};

// The same links and costs as ours, as a Boost adjacency list.
BoostGraph ToBoost(const GridGraph& g) {
    // One vertex per node under the same index, so the query pairs serve both searches unchanged.
    BoostGraph bg(g.count());
    for (int i = 0; i < g.count(); ++i)
        for (int d = 0; d < 8; ++d)
            if (g.Linked(i, d)) {
                int j = i + GridGraph::kDz[d] * g.width() + GridGraph::kDx[d];
                // Directions 0 to 3 are the straight ones, 4 to 7 the diagonals. Edges are
                // one-way; the way back is added when the loop reaches j.
                boost::add_edge(i, j, d < 4 ? GridGraph::kStraightCost : GridGraph::kDiagonalCost, bg);
            }
    return bg;
}

void BM_AStarBoost(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Fixture& f = FixtureFor(n);
    BoostGraph bg = ToBoost(f.graph);
    // Allocated once, outside the timing. Vertices are plain indices, so raw pointers into these
    // vectors work as property maps; astar_search resets them for every vertex on each call.
    std::vector<Vertex> pred(boost::num_vertices(bg));
    std::vector<uint32_t> dist(boost::num_vertices(bg)), rank(boost::num_vertices(bg));
    std::vector<boost::default_color_type> color(boost::num_vertices(bg));
    auto run = [&](size_t q) {
        auto [a, b] = f.queries[q];
        try {
            boost::astar_search(bg, a, Octile(n, b),
                                boost::predecessor_map(pred.data())
                                    .distance_map(dist.data())
                                    .rank_map(rank.data())
                                    .color_map(color.data())
                                    .visitor(GoalVisitor(b)));
        } catch (const FoundGoal&) {
        }
        // Valid after the throw too: the distances live in the outer vector, and the goal's was
        // settled before the visitor saw it.
        return dist[b];
    };
    // Equal path lengths on every query, or the comparison means nothing.
    for (size_t q = 0; q < f.queries.size(); ++q)
        if (run(q) != f.costs[q]) {
            state.SkipWithError("Boost and our A* disagree on a path length");
            return;
        }
    size_t q = 0, paths = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(run(q));
        q = (q + 1) % f.queries.size();
        ++paths;
    }
    state.SetItemsProcessed(static_cast<int64_t>(paths));
    state.counters["equal_lengths"] = 1;
}
#endif

void BM_NearestNode(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Fixture& f = FixtureFor(n);
    std::mt19937 rng(5);
    // Reaches two units past the grid on every side, so that some queries start from outside it.
    std::uniform_real_distribution<float> coord(-2.0f, n + 2.0f);
    std::vector<Vec3> points(1024);
    for (auto& p : points) p = Vec3(coord(rng), 0, coord(rng));
    NNConstraint ground = NNConstraint::Walkable(10), space = NNConstraint::Walkable(1);
    size_t i = 0, queries = 0;
    for (auto _ : state) {
        // 1024 is a power of two, so the mask wraps the index: 1024 & 1023 is 0.
        const Vec3& p = points[i++ & 1023];
        benchmark::DoNotOptimize(f.graph.GetNearest(p, ground));
        benchmark::DoNotOptimize(f.graph.GetNearest(p, space));
        queries += 2;
    }
    state.SetItemsProcessed(static_cast<int64_t>(queries));
}
BENCHMARK(BM_NearestNode)->Arg(64)->Arg(256);

// 100 agents walking on a 128 x 128 grid; an agent that arrives gets a new destination at once.
void BM_Frame100Agents(benchmark::State& state) {
    Log::EnableConsole(false);
    Fixture& f = FixtureFor(128);
    Navigation& nav = Navigation::Active();
    // Assigns the graph into the active navigation, leaving the cached fixture as it was for the
    // other benchmarks.
    nav.graph() = f.graph;
    Scene& scene = Scene::Current();
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> pick(0, f.graph.count() - 1);
    // Spots come from the area of the first query's start, so every destination can be reached
    // from every position. That start node itself qualifies, so randomSpot always ends.
    uint32_t mainArea = f.graph.node(f.queries[0].first).area;
    auto randomSpot = [&] {
        for (;;) {
            int i = pick(rng);
            const GridNode& node = f.graph.node(i);
            if (node.walkable && node.area == mainArea) return node.position;
        }
    };
    std::vector<PathAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = scene.CreateObject("Agent");
        go->transform().SetPosition(randomSpot());
        auto* agent = go->AddComponent<PathAgent>();
        agent->maxSpeed = 1.5f;
        agent->SetDestination(randomSpot());
        agents.push_back(agent);
    }
    const float dt = 1.0f / 60.0f;
    int64_t frames = 0, repaths = 0;
    for (auto _ : state) {
        // Game time moves by a fixed 1/60 s before the update, whatever the real frame took; at
        // speed 1.5 that is at most 0.025 units a frame.
        FrameTime::Advance(dt);
        scene.RunUpdate();
        for (PathAgent* a : agents)
            if (a->reachedEndOfPath() || !a->hasPath()) {
                // Inside the timed loop on purpose: the cost of new paths is part of the frame,
                // and repaths/frame shows how many there were.
                a->SetDestination(randomSpot());
                ++repaths;
            }
        ++frames;
    }
    state.counters["repaths/frame"] = static_cast<double>(repaths) / static_cast<double>(frames);
    // Scene, navigation and frame time are global, and the library may call this function several
    // times while it settles on an iteration count, so each call has to leave them empty.
    scene.Clear();
    nav.Reset();
    FrameTime::Reset();
}
BENCHMARK(BM_Frame100Agents)->Unit(benchmark::kMicrosecond);

// Prints ours / Boost paths per second for each grid size after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the run.
        for (const Run& r : runs) {
            auto it = r.counters.find("items_per_second");
            if (it == r.counters.end()) continue;
            bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median") continue;
            // A median, once stored, is not overwritten by a single run of the same name. Runs
            // without a rate, such as the agent frames, were passed over above.
            if (!aggregate && medians_.count(r.run_name.str())) continue;
            rate_[r.run_name.str()] = it->second.value;
            if (aggregate) medians_.insert(r.run_name.str());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* size : {"64", "128", "256"}) {
            auto ours = rate_.find(std::string("BM_AStarOurs/") + size);
            auto boost = rate_.find(std::string("BM_AStarBoost/") + size);
            // No line for a size that was filtered out or built without Boost. Otherwise 3,000
            // against 1,000 paths/s prints as 3.00x.
            if (ours == rate_.end() || boost == rate_.end() || boost->second <= 0) continue;
            std::printf("A* %sx%s: ours %.0f paths/s, Boost %.0f paths/s, ratio %.2fx\n", size, size,
                        ours->second, boost->second, ours->second / boost->second);
        }
    }

private:
    std::map<std::string, double> rate_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Ours and Boost's for each size one after the other, so that both see the same machine.
    for (int n : {64, 128, 256}) {
        // RatioReporter::Finalize looks the results up by these names followed by "/" and the
        // size, so a rename has to be made in both places.
        benchmark::RegisterBenchmark("BM_AStarOurs", BM_AStarOurs)->Arg(n);
#ifdef SW_HAVE_BOOST_GRAPH
        benchmark::RegisterBenchmark("BM_AStarBoost", BM_AStarBoost)->Arg(n);
#endif
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
