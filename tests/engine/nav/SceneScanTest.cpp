/*
 * Scans a small physics scene into a navigation grid and checks nodes, partial updates, tagging
 * regions, path queries and the choice of settings. The fixture builds the world from box
 * colliders; Scan then turns it into nodes, which the cases read through At and graph(). Scene,
 * Navigation and Layers are shared by the whole process, so TearDown resets all three. Global new
 * and delete are replaced here so that one case can count allocations.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/TestLogCapture.h"
#include "engine/nav/GraphModifierRegion.h"
#include "engine/nav/GridGraphSettings.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavTestSupport.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

// Counts allocations while `counting` is set, to show that warm path queries make none.
namespace {
// Both are atomic because operator new may be entered from any thread of the test binary.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace
// GCC sees the free() below paired with a new-expression once it inlines these; the pairing is ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the allocator of the whole program; outside the counting window it just passes on to
// malloc. Zero bytes are asked for as one, since malloc(0) may return null and would look like
// running out of memory.
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call the sized form instead of the plain one, so both must give the memory back
// with free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kGround = 8;
constexpr int kWall = 9;

// A 12 x 10 grid of 1-unit nodes from (0, 0) over a 10 x 10 floor tagged 1, with a wall, a raised step, a
// trigger volume and a tagging region.
class SceneScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings below refer to layers by name, so the names must exist before a scan looks
        // them up.
        Layers::SetName(kGround, "Ground");
        Layers::SetName(kWall, "Wall");
        GameObject* world = Scene::Current().CreateObject("World");
        auto* settings = world->AddComponent<GridGraphSettings>();
        // 12 columns over a floor 10 wide: columns 10 and 11 hang over the edge and give the scan
        // nodes without ground.
        settings->settings = FlatSettings(12, 10);
        settings->floorLayers = {"Ground"};
        settings->obstacleLayers = {"Wall"};

        // Centre at -0.5 and height 1 put the top of the floor at y 0.
        GameObject* floor = Box("Floor", {5, -0.5f, 5}, {10, 1, 10}, kGround, world);
        floor->AddComponent<NavSurface>()->tag = 1;
        Box("Step", {8, 0, 8}, {2, 1, 2}, kGround, world);  // top at 0.5: too high to climb onto
        // Reaches from 3.1 to 3.9 in x and from 3.1 to 6.9 in z, so it covers the centres of
        // column 3 in rows 3 to 6.
        Box("Wall", {3.5f, 1, 5}, {0.8f, 2, 3.8f}, kWall, world);
        // It is on the ground layer and its top is at y 3, so a scan that took triggers for floor
        // would lift node (1, 1) to that height.
        Box("DoorVolume", {1.5f, 1, 1.5f}, {1, 4, 1}, kGround, world)
            ->GetComponent<BoxCollider>()
            ->isTrigger = true;

        GameObject* regionGo = Scene::Current().CreateObject("Tag3", &world->transform());
        regionGo->transform().SetPosition({7, 0, 2});
        region = regionGo->AddComponent<GraphModifierRegion>();
        // Covers x 6 to 8 and z 1 to 3, which holds the centres of nodes 6 and 7 in rows 1 and 2.
        // A height of 0 is allowed here; a zero depth is refused in a later case.
        region->size = {2, 0, 2};
        region->modifyTag = true;
        region->tag = 3;
    }
    void TearDown() override {
        Scene::Current().Clear();
        Navigation::Active().Reset();
        Layers::ResetNames();
    }
    static GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, int layer, GameObject* parent) {
        GameObject* go = Scene::Current().CreateObject(name, &parent->transform());
        go->transform().SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    const GridNode& At(int x, int z) { return graph().node(graph().Index(x, z)); }
    GridGraph& graph() { return Navigation::Active().graph(); }

    GraphModifierRegion* region = nullptr;
};

}  // namespace

TEST_F(SceneScanTest, ScanFindsFloorObstaclesAndTags) {
    ASSERT_TRUE(Navigation::Active().Scan());
    ASSERT_EQ(graph().width(), 12);
    EXPECT_TRUE(At(0, 0).walkable);
    EXPECT_EQ(At(0, 0).tag, 1) << "tag of the floor's surface";
    EXPECT_FLOAT_EQ(At(0, 0).position.y, 0.0f);
    EXPECT_FLOAT_EQ(At(1, 1).position.y, 0.0f) << "a trigger volume is no floor";
    // The centre of column 10 is at x 10.5, past the floor's edge at 10.
    EXPECT_FALSE(At(10, 4).walkable) << "no floor under it";
    EXPECT_FALSE(At(11, 9).walkable);
    for (int z = 0; z < 10; ++z) EXPECT_EQ(At(3, z).walkable, z < 3 || z > 6) << "wall at z " << z;
    EXPECT_TRUE(At(2, 5).walkable && At(4, 5).walkable) << "the wall blocks only the nodes it stands in";
    EXPECT_FLOAT_EQ(At(8, 8).position.y, 0.5f);
    EXPECT_EQ(At(8, 8).tag, 0) << "the step has no surface of its own";
    // Nodes (7, 8) and (8, 7) share the step, so the check holds because direction 0 leads off it.
    EXPECT_FALSE(graph().Linked(graph().Index(8, 8), 0)) << "too high a step to the neighbour";
    EXPECT_EQ(At(6, 1).tag, 3);
    EXPECT_EQ(At(7, 2).tag, 3);
    // Centre x 8.5 lies beyond the region's edge at 8, and 5.5 in the next check lies short of 6,
    // so both keep the floor's tag.
    EXPECT_EQ(At(8, 2).tag, 1);
    EXPECT_EQ(At(5, 1).tag, 1);
}

TEST_F(SceneScanTest, RegionUpdateChangesOnlyItsBox) {
    ASSERT_TRUE(Navigation::Active().Scan());
    // Copies of the nodes, so the update below cannot change what it is compared with.
    std::vector<GridNode> before;
    for (int i = 0; i < graph().count(); ++i) before.push_back(graph().node(i));
    GameObject* world = Scene::Current().Find("World");
    GameObject* inside = Box("Crate", {1.5f, 1, 1.5f}, {0.8f, 2, 0.8f}, kWall, world);
    // Stands on node (5, 8), outside the first update's box. The graph must not notice it until
    // the full scan at the end.
    Box("OtherCrate", {5.5f, 1, 8.5f}, {0.8f, 2, 0.8f}, kWall, world);
    region->tag = 5;  // applied again where the update reaches it, nowhere else

    // The box is that of the first crate, so node (1, 1) alone may change, and the region's new
    // tag must not show yet.
    Navigation::Active().UpdateGraph(inside->GetComponent<BoxCollider>()->bounds());
    for (int i = 0; i < graph().count(); ++i) {
        const GridNode& n = graph().node(i);
        bool crate = i == graph().Index(1, 1);
        EXPECT_EQ(n.walkable, crate ? false : before[i].walkable) << "node " << i;
        EXPECT_EQ(n.tag, before[i].tag) << "node " << i;
        EXPECT_EQ(n.position, before[i].position) << "node " << i;
    }

    // From 6.75 to 7.25 in x and 1.75 to 2.25 in z the box holds no node centre, but it touches
    // the four cells that meet at (7, 2), and those are updated.
    Navigation::Active().UpdateGraph(Bounds::FromCenterSize({7, 0, 2}, {0.5f, 1, 0.5f}));
    EXPECT_EQ(At(6, 1).tag, 5);
    EXPECT_EQ(At(7, 2).tag, 5);
    EXPECT_EQ(At(6, 2).tag, 5);
    EXPECT_TRUE(At(5, 8).walkable) << "outside every update";

    Navigation::Active().Scan();
    EXPECT_FALSE(At(5, 8).walkable);
}

TEST_F(SceneScanTest, RegionsApplyAtOnceAndRefuseBadShapes) {
    ASSERT_TRUE(Navigation::Active().Scan());
    GameObject* go = Scene::Current().CreateObject("Hole");
    go->transform().SetPosition({5, 0, 5});
    auto* hole = go->AddComponent<GraphModifierRegion>();
    // The region stays out of scans, so the blocked nodes below come from the direct Apply call.
    hole->applyOnScan = false;
    hole->shape = GraphModifierRegion::Shape::Polygon;
    // Points are relative to the object at (5, 5). At z 4.5 the triangle spans x 4.15 to 5.85 and
    // holds the centres 4.5 and 5.5; at z 5.5 it spans 4.65 to 5.35 and holds neither.
    hole->points = {{-1.2f, 0, -1.2f}, {1.2f, 0, -1.2f}, {0, 0, 1.2f}};  // a triangle around (5, 5)
    hole->modifyWalkability = true;
    hole->walkable = false;
    uint64_t version = Navigation::Active().version();
    EXPECT_GT(hole->Apply(), 0);
    EXPECT_NE(Navigation::Active().version(), version);
    EXPECT_FALSE(At(4, 4).walkable);
    EXPECT_FALSE(At(5, 4).walkable);
    EXPECT_TRUE(At(4, 5).walkable) << "(4.5, 5.5) lies just outside the triangle's left edge";
    EXPECT_TRUE(At(5, 5).walkable) << "(5.5, 5.5) lies just outside its right edge";
    EXPECT_TRUE(At(2, 2).walkable);

    TestLogCapture log;
    // Taken after the hole was cut, so nodes (4, 4) and (5, 4) are recorded as blocked.
    std::vector<GridNode> before;
    for (int i = 0; i < graph().count(); ++i) before.push_back(graph().node(i));
    struct Bad {
        const char* what;
        std::function<void(GraphModifierRegion&)> spoil;
    } bads[] = {
        {"points on a line",
         [](auto& r) {
             r.points = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
         }},
        {"two points",
         [](auto& r) {
             r.points = {{0, 0, 0}, {1, 0, 1}};
         }},
        {"NaN point",
         [](auto& r) {
             r.points = {{0, 0, 0}, {NAN, 0, 1}, {2, 0, 0}};
         }},
        {"flat box",
         [](auto& r) {
             r.shape = GraphModifierRegion::Shape::Box;
             // The depth is the zero here, which leaves the box no area on the ground.
             r.size = {2, 1, 0};
         }},
        {"tag out of range",
         [](auto& r) {
             r.shape = GraphModifierRegion::Shape::Box;
             r.size = {2, 1, 2};
             r.modifyTag = true;
             r.tag = 40;
         }},
    };
    for (auto& bad : bads) {
        GraphModifierRegion copy;
        GameObject* g2 = Scene::Current().CreateObject("Bad");
        g2->transform().SetPosition({5, 0, 5});
        auto* r = g2->AddComponent<GraphModifierRegion>();
        r->shape = GraphModifierRegion::Shape::Polygon;
        r->modifyWalkability = true;
        // The opposite of what the hole did at the same place: a bad region that was applied after
        // all would open the blocked nodes, and the last loop would see it.
        r->walkable = true;
        bad.spoil(*r);
        log.errors.clear();
        // -1 marks a refusal, apart from the positive answer of a region that changed something.
        // Each must log exactly one error, hence the clear before it.
        EXPECT_EQ(r->Apply(), -1) << bad.what;
        EXPECT_EQ(log.errors.size(), 1u) << bad.what;
    }
    for (int i = 0; i < graph().count(); ++i) ASSERT_EQ(graph().node(i).walkable, before[i].walkable);
}

TEST_F(SceneScanTest, PathsGoAroundAndSnapBadEnds) {
    Navigation& nav = Navigation::Active();
    ASSERT_TRUE(nav.Scan());
    Path path;
    ASSERT_TRUE(nav.FindPath({2.5f, 0, 5.2f}, {5.5f, 0, 5.7f}, path));
    // A straight walk would need just its two ends; the wall in column 3 forces at least one point
    // more.
    EXPECT_GT(path.points.size(), 2u) << "around the wall";
    EXPECT_NEAR(glm::length(path.points.front() - Vec3(2.5f, 0, 5.2f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(path.points.back() - Vec3(5.5f, 0, 5.7f)), 0.0f, 1e-5f);
    for (size_t i = 1; i < path.points.size(); ++i)
        EXPECT_TRUE(GridPathfinder::LineOfSight(nav.graph(), path.points[i - 1], path.points[i]));
    Path raw;
    ASSERT_TRUE(nav.FindRawPath({2.5f, 0, 5.2f}, {5.5f, 0, 5.7f}, raw));
    // Smoothing straightens the points but keeps the cost of the search.
    EXPECT_EQ(raw.cost, path.cost);
    EXPECT_LE(path.length, raw.length + 1e-4f) << "smoothing never makes the walk longer";

    TestLogCapture log;
    // Off the grid and on the unreachable step: the nearest node that can be reached.
    ASSERT_TRUE(nav.FindPath({0.5f, 0, 0.5f}, {30, 0, 5.5f}, path));
    // Column 9 is the last with floor, and its cell runs from 9 to 10. The path ends on that
    // cell's near edge, not at its centre, 9.5.
    EXPECT_NEAR(path.points.back().x, 10.0f, 0.01f);
    ASSERT_TRUE(nav.FindPath({0.5f, 0, 0.5f}, {8.5f, 0.5f, 8.5f}, path));
    // The step is not linked to the floor, so its nodes cannot be reached; the end must be moved
    // to a node in the same area as the start.
    EXPECT_EQ(nav.graph().node(path.nodes.back()).area, nav.graph().node(path.nodes.front()).area);
    EXPECT_LT(glm::length(path.points.back() - Vec3(8.5f, 0, 8.5f)), 1.5f);
    EXPECT_TRUE(log.errors.empty());

    // Inside the wall: from the nearest walkable node.
    ASSERT_TRUE(nav.FindPath({3.5f, 0, 5.0f}, {0.5f, 0, 5.0f}, path));
    EXPECT_NE(path.points.front().x, 3.5f);

    EXPECT_FALSE(nav.FindPath({NAN, 0, 0}, {1, 0, 1}, path));
    // path still held the result of the query before, so a failed query has to clear it.
    EXPECT_FALSE(path.found);
    EXPECT_TRUE(path.points.empty());
    nav.graph().Clear();
    EXPECT_FALSE(nav.FindPath({1, 0, 1}, {2, 0, 2}, path));
    // One error for the NaN and one for the empty graph; the moved ends above logged nothing.
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(SceneScanTest, WarmPathQueriesAllocateNothing) {
    Navigation& nav = Navigation::Active();
    ASSERT_TRUE(nav.Scan());
    Path path;
    Vec3 a(0.5f, 0, 0.5f), b(6.5f, 0, 9.5f);
    ASSERT_TRUE(nav.FindPath(a, b, path));  // warms the buffers
    allocations = 0;
    counting = true;
    for (int i = 0; i < 50; ++i) {
        // The same Path is passed again, so its buffers keep the room they grew to in the query
        // above.
        nav.FindPath(a, b, path);
        nav.FindPath(b, a, path);
        nav.GetNearest({4, 0, 4}, NNConstraint::Walkable(10));
    }
    // Switched off before the check, so that nothing the test framework allocates is counted.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

TEST_F(SceneScanTest, SettingsComeFromTheLastEnabledWorld) {
    GameObject* other = Scene::Current().CreateObject("World_2");
    other->transform().SetPosition({100, 0, 0});
    auto* s2 = other->AddComponent<GridGraphSettings>();
    s2->settings = FlatSettings(4, 4);
    EXPECT_EQ(Navigation::Active().CurrentSettings().width, 4);
    // The centre of a 4 x 4 grid is at 2, and its world stands at 100, which makes 102.
    EXPECT_FLOAT_EQ(Navigation::Active().CurrentSettings().center.x, 102.0f) << "centre local to its world";
    // With the newer world inactive the choice falls back to the fixture's settings, which the
    // update below needs for its 12 x 10 = 120 nodes.
    other->SetActive(false);
    EXPECT_EQ(Navigation::Active().CurrentSettings().width, 12);

    // An update before any scan scans the whole grid.
    Navigation::Active().UpdateGraph(Bounds::FromCenterSize({1, 0, 1}, {1, 1, 1}));
    EXPECT_EQ(graph().count(), 120);
    // Node (6, 1) lies far outside the small box, so its tag shows that the whole grid was
    // scanned.
    EXPECT_EQ(At(6, 1).tag, 3);
}
