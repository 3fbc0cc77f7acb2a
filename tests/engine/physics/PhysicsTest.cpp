/*
 * Checks ray casts, shape overlap, trigger events and the upkeep of collider shapes through small
 * scenes with hand-computed answers. Tests place objects with the fixture's helpers, then either
 * query Physics and WorldShape directly or move objects and call StepTriggers(), which compares
 * the overlaps with those of the step before and tells the listeners. Counter records those calls,
 * so a missing, doubled or unpaired event shows in its tally. Scene and layer names are shared by
 * the whole process, so teardown resets both and tests must not keep object pointers beyond it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/TestLogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Make() and Box() put objects into the current scene, which owns them; the pointers they return
// are good until the object is destroyed or the scene cleared.
class PhysicsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Scene::Current().Clear();
        Layers::ResetNames();
    }
    static GameObject* Make(const std::string& name, Vec3 pos, int layer = 0) {
        GameObject* go = Scene::Current().CreateObject(name);
        go->transform().SetPosition(pos);
        go->SetLayer(layer);
        return go;
    }
    // The size is the full edge length, not the half extent: a box at z 10 with size 2 reaches
    // from z 9 to z 11.
    static BoxCollider* Box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0) {
        auto* c = Make(name, pos, layer)->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
};

// Counts what enters and leaves, as a door does.
class Counter : public Component, public TriggerListener {
public:
    // Records the name of the object that carries the collider, which need not be the object with
    // the rigidbody.
    void OnTriggerEnter(Collider& other) override {
        ++inside;
        log.push_back("+" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        --inside;
        log.push_back("-" + other.gameObject().name());
    }
    // Goes below zero when an exit comes without its enter, so comparing it with the expected
    // count catches that as well.
    int inside = 0;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PhysicsTest, RayHitsEachShapeAtItsSurface) {
    // The collider is built by a function so that it exists only during its own row. A zero normal
    // in a row that hits means the normal is not checked.
    struct Case {
        const char* what;
        std::function<Collider*()> make;
        Ray ray;
        bool hit;
        float distance;
        Vec3 normal;
    };
    std::vector<Case> cases = {
        {"box face",
         [] {
             return Box("b", {0, 0, 10}, {2, 2, 2});
         },
         {{0, 0, 0}, {0, 0, 1}},
         true,
         9,
         {0, 0, -1}},
        {"box from above",
         [] {
             // Centre y -1 and height 2 put the top face at y 0, five below the ray's origin.
             return Box("b", {0, -1, 0}, {10, 2, 10});
         },
         {{3, 5, 3}, {0, -1, 0}},
         true,
         5,
         {0, 1, 0}},
        {"box missed",
         [] {
             return Box("b", {5, 0, 10}, {2, 2, 2});
         },
         {{0, 0, 0}, {0, 0, 1}},
         false,
         0,
         {}},
        {"turned box hits its corner edge",
         [] {
             auto* b = Box("b", {0, 0, 10}, {2, 2, 2});
             // The 45 degree turn points a vertical edge at the ray. Half the diagonal of a 2 by 2
             // square is the root of 2, so the hit comes at about 8.586. Two faces meet at that
             // edge, so no single normal is expected.
             b->transform().SetEulerAngles({0, 45, 0});
             return b;
         },
         {{0, 0, 0}, {0, 0, 1}},
         true,
         10 - std::sqrt(2.0f),
         {}},
        {"scaled box",
         [] {
             auto* b = Box("b", {0, 0, 10}, {1, 1, 1});
             // Scale multiplies size: 1 times 4 gives a half extent of 2, and the near face stands
             // at z 8.
             b->transform().SetLocalScale({4, 4, 4});
             return b;
         },
         {{0, 0, 0}, {0, 0, 1}},
         true,
         8,
         {0, 0, -1}},
        {"sphere",
         [] {
             auto* s = Make("s", {0, 0, 10})->AddComponent<SphereCollider>();
             s->radius = 1.5f;
             return s;
         },
         {{0, 0, 0}, {0, 0, 1}},
         true,
         8.5f,
         {0, 0, -1}},
        {"capsule side",
         [] {
             auto* c = Make("c", {0, 0, 10})->AddComponent<CapsuleCollider>();
             c->radius = 0.5f;
             // Height includes both caps, so the straight part runs from y -1.5 to 1.5. The ray at
             // y 1.2 meets the side, at 10 minus the radius.
             c->height = 4.0f;
             return c;
         },
         {{0, 1.2f, 0}, {0, 0, 1}},
         true,
         9.5f,
         {0, 0, -1}},
        {"capsule cap",
         [] {
             auto* c = Make("c", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->radius = 0.5f;
             // Half the height puts the top of the cap at y 2, which is 8 below the origin at y
             // 10.
             c->height = 4.0f;
             return c;
         },
         {{0, 10, 0}, {0, -1, 0}},
         true,
         8.0f,
         {0, 1, 0}},
        {"origin inside",
         [] {
             // A ray that starts inside a collider does not hit it, not even on its way out.
             return Box("b", {0, 0, 0}, {2, 2, 2});
         },
         {{0, 0, 0}, {0, 0, 1}},
         false,
         0,
         {}},
        {"beyond max distance",
         [] {
             // The near face is at 199, past the limit of 100 that the loop below passes for all
             // rows.
             return Box("b", {0, 0, 200}, {2, 2, 2});
         },
         {{0, 0, 0}, {0, 0, 1}},
         false,
         0,
         {}},
    };
    for (auto& c : cases) {
        Collider* col = c.make();
        RaycastHit hit;
        bool got = Physics::Raycast(c.ray, hit, 100.0f);
        EXPECT_EQ(got, c.hit) << c.what;
        if (got && c.hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
            EXPECT_EQ(hit.collider, col) << c.what;
            // The point must lie on the ray at the expected distance, so a hit with the right
            // distance but a wrong position still fails.
            EXPECT_NEAR(glm::length(hit.point - c.ray.GetPoint(c.distance)), 0.0f, 1e-4f) << c.what;
            if (c.normal != Vec3(0)) {
                EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f) << c.what;
            }
        }
        // Without this the next row's ray could hit the collider of this one.
        Scene::Current().Clear();
    }
}

TEST_F(PhysicsTest, RaycastTakesTheNearestEnabledColliderOnTheMask) {
    // The name must be set before GetMask() looks it up below.
    Layers::SetName(8, "Ground");
    BoxCollider* far = Box("far", {0, 0, 20}, {2, 2, 2});
    // Stands behind "near" and the trigger, so the masked ray reaches it only if colliders on
    // other layers are passed over.
    BoxCollider* ground = Box("ground", {0, 0, 15}, {2, 2, 2}, 8);
    BoxCollider* near = Box("near", {0, 0, 10}, {2, 2, 2});
    BoxCollider* trigger = Box("trigger", {0, 0, 5}, {2, 2, 2});
    trigger->isTrigger = true;

    RaycastHit hit;
    Ray ray{{0, 0, 0}, {0, 0, 2}};  // not unit length on purpose
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, trigger);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Layers::kAll, false));
    EXPECT_EQ(hit.collider, near) << "triggers skipped when asked";
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Layers::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider, ground);

    // Covers both ways to take a collider out: switching off the component, and deactivating the
    // object that holds it.
    near->SetEnabled(false);
    trigger->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, ground) << "disabled and inactive colliders are not hit";

    auto all = Physics::RaycastAll(ray);
    // Results come nearest first, ground at 14 and far at 19, and the two colliders switched off
    // above are left out.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, ground);
    EXPECT_EQ(all[1].collider, far);
    EXPECT_EQ(all[1].transform(), &far->transform());
}

TEST_F(PhysicsTest, BadRaysAreLoggedAndHitNothing) {
    Box("b", {0, 0, 10}, {2, 2, 2});
    TestLogCapture log;
    RaycastHit hit;
    // Three kinds of bad ray: an origin that is not a number, a direction of zero length, and an
    // infinite direction. Each call must log exactly one error.
    EXPECT_FALSE(Physics::Raycast({{NAN, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_TRUE(Physics::RaycastAll({{0, 0, 0}, {0, INFINITY, 0}}).empty());
    EXPECT_EQ(log.errors.size(), 3u);
}

TEST_F(PhysicsTest, ScreenRayGoesThroughThePointTapped) {
    GameObject* camGo = Make("Camera", {0, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    // The angle is the vertical one: its half, 45 degrees, has a tangent of 1, and the width
    // follows from the aspect.
    cam->fieldOfView = 90.0f;
    Vec2 screen(200, 100);  // aspect 2

    Ray mid = Physics::ScreenPointToRay(*cam, {100, 50}, screen);
    EXPECT_NEAR(glm::length(mid.direction - Vec3(0, 0, 1)), 0.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera itself.
    EXPECT_NEAR(mid.origin.z, cam->nearClip, 1e-5f);
    // Top-right corner: tan(45°) = 1 up, times the aspect to the right.
    Ray corner = Physics::ScreenPointToRay(*cam, {200, 100}, screen);
    EXPECT_NEAR(glm::length(corner.direction - glm::normalize(Vec3(2, 1, 1))), 0.0f, 1e-5f);

    // Lies on the corner ray: direction (2, 1, 1) scaled by 2 gives (4, 2, 2). The box "behind" is
    // straight ahead, and the corner ray passes far to its side.
    BoxCollider* target = Box("target", {4, 2, 2}, {0.5f, 0.5f, 0.5f});
    Box("behind", {0, 0, 30}, {4, 4, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::ScreenRaycast(*cam, {200, 100}, screen, hit));
    EXPECT_EQ(hit.collider, target);

    camGo->transform().SetEulerAngles({0, 90, 0});  // now looking along +x
    Ray turned = Physics::ScreenPointToRay(*cam, {100, 50}, screen);
    EXPECT_NEAR(glm::length(turned.direction - Vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ShapesOverlapExactlyWhereTheyTouch) {
    // Takes half extents, unlike the fixture's Box(), which takes full sizes.
    auto box = [](Vec3 c, Vec3 half, float yaw = 0) {
        return WorldShape::Box(c, QuatFromEuler({0, yaw, 0}), half);
    };
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlap;
    };
    // Rows sit just on either side of contact. A box turned by 45 degrees reaches 1.414 along x,
    // so against a plain one the limit is 2.414: 2.3 overlaps and 2.5 does not. With both turned
    // the limit is 2.828, short of 2.9. The sphere near the corner is 0.707 away with a radius of
    // only 0.6. For two capsules the distance between cores is held against the sum of the radii:
    // 0.3 against 0.4 overlaps, 0.5 does not.
    std::vector<Case> cases = {
        {"boxes apart", box({0, 0, 0}, {1, 1, 1}), box({2.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes touching", box({0, 0, 0}, {1, 1, 1}), box({2.0f, 0, 0}, {1, 1, 1}), true},
        {"turned box corner reaches", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 0}, {1, 1, 1}, 45), true},
        {"turned box corner short", box({0, 0, 0}, {1, 1, 1}), box({2.5f, 0, 0}, {1, 1, 1}, 45), false},
        {"edge-edge separation", box({0, 0, 0}, {1, 1, 1}, 45), box({2.9f, 0, 0}, {1, 1, 1}, 45), false},
        {"sphere near box corner", box({0, 0, 0}, {1, 1, 1}), WorldShape::Sphere({1.5f, 1.5f, 0}, 0.6f),
         false},
        {"sphere on box face", box({0, 0, 0}, {1, 1, 1}), WorldShape::Sphere({1.5f, 0, 0}, 0.6f), true},
        {"capsule across box", box({0, 0, 0}, {1, 1, 1}),
         WorldShape::Capsule({-5, 1.3f, 0}, {5, 1.3f, 0}, 0.35f), true},
        {"capsule over box", box({0, 0, 0}, {1, 1, 1}),
         WorldShape::Capsule({-5, 1.5f, 0}, {5, 1.5f, 0}, 0.4f), false},
        {"crossed capsules", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Capsule({0, -1, 0.3f}, {0, 1, 0.3f}, 0.2f), true},
        {"parallel capsules", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Capsule({-1, 0, 0.5f}, {1, 0, 0.5f}, 0.2f), false},
        {"sphere at capsule end", WorldShape::Sphere({0, 1.9f, 0}, 0.5f),
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        // Overlap has to be symmetric, so each pair is asked in both orders.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST_F(PhysicsTest, TriggerVolumeCountsTwoMoversInAndOut) {
    BoxCollider* door = Box("Door", {0, 0, 0}, {2, 2, 2});
    door->isTrigger = true;
    auto* counter = door->gameObject().AddComponent<Counter>();
    Box("Wall", {1, 0, 0}, {0.5f, 3, 3});  // static geometry inside the volume raises nothing

    // Puts the rigidbody and a listener on the parent and the collider on a child, so events have
    // to find their way from the collider up to the body's object.
    auto mover = [](const char* name, Vec3 at) {
        GameObject* body = Scene::Current().CreateObject(name);
        body->transform().SetPosition(at);
        body->AddComponent<Rigidbody>();
        GameObject* col = Scene::Current().CreateObject("PeopleCol", &body->transform());
        auto* cap = col->AddComponent<CapsuleCollider>();
        cap->radius = 0.3f;
        cap->height = 1.6f;
        auto* own = body->AddComponent<Counter>();
        return std::make_pair(body, own);
    };
    auto [a, aHeard] = mover("A", {-5, 0, 0});
    auto [b, bHeard] = mover("B", {-5, 0, 3});

    // Both movers start well outside the door, so the first step must raise nothing.
    Physics::StepTriggers();
    EXPECT_EQ(counter->inside, 0);

    a->transform().SetPosition({0, 0, 0});
    Physics::StepTriggers();
    Physics::StepTriggers();  // staying inside raises nothing more
    EXPECT_EQ(counter->inside, 1);
    EXPECT_EQ(aHeard->log, std::vector<std::string>{"+Door"}) << "the rigidbody's object hears it too";

    b->transform().SetPosition({0.5f, 0, 0.5f});
    Physics::StepTriggers();
    EXPECT_EQ(counter->inside, 2);

    a->transform().SetPosition({-5, 0, 0});
    Physics::StepTriggers();
    EXPECT_EQ(counter->inside, 1);

    // Leaves on the far side in one jump; the exit follows from no longer overlapping, not from
    // the path taken.
    b->transform().SetPosition({5, 0, 0});
    Physics::StepTriggers();
    EXPECT_EQ(counter->inside, 0);
    // The door hears the collider's object, so both movers show up as "PeopleCol" and not as "A"
    // and "B".
    EXPECT_EQ(counter->log,
              (std::vector<std::string>{"+PeopleCol", "+PeopleCol", "-PeopleCol", "-PeopleCol"}));
    // No overlapping pair may stay remembered once both movers are out.
    EXPECT_EQ(Physics::TriggerPairCount(), 0u);
}

// The sweep keeps last step's order along x: movers that overtake each other, colliders that come and go
// and a jump across the whole row must still give exactly the pairs that overlap now.
TEST_F(PhysicsTest, TriggerPairsStayExactAsCollidersReorderAlongX) {
    std::vector<Counter*> gates;
    // Gates are 1 wide and stand 2 apart, centred on x 0 to 18, so a small mover is in one gate at
    // most.
    for (int i = 0; i < 10; ++i) {
        BoxCollider* g = Box("Gate" + std::to_string(i), {2.0f * i, 0, 0}, {1, 1, 1});
        g->isTrigger = true;
        gates.push_back(g->gameObject().AddComponent<Counter>());
    }
    std::vector<GameObject*> movers;
    for (int i = 0; i < 3; ++i) {
        GameObject* m = Make("M" + std::to_string(i), {-4.0f, 0, 0});
        m->AddComponent<Rigidbody>();
        m->AddComponent<SphereCollider>()->radius = 0.2f;
        movers.push_back(m);
    }
    // Where each mover stands in step `t`: two sweep right at different speeds, one sweeps left.
    auto at = [](int m, int t) {
        // Mover 1 starts behind mover 0 and draws level at step 4, where both are at x 2. Mover 2
        // comes the other way and passes mover 0 between steps 15 and 16.
        float x = m == 0 ? 0.5f * t : m == 1 ? 1.0f * t - 2.0f : 19.0f - 0.75f * t;
        return Vec3(x, 0, 0);
    };
    // Works out the answer afresh for each gate, without the sweep. As everything lies on the x
    // axis, a mover is inside when its distance to the gate's centre is at most half the gate's
    // width plus the radius, 0.7. Positions are multiples of a quarter, so none falls on that
    // limit and rounding cannot tip a result.
    auto expectExact = [&](int t) {
        for (int g = 0; g < 10; ++g) {
            int inside = 0;
            for (GameObject* m : movers) {
                // The slot of a destroyed mover is set to null rather than erased, so the index
                // still picks the right path for the others.
                if (!m) continue;
                float x = m->transform().position().x;
                inside += std::abs(x - 2.0f * g) <= 0.5f + 0.2f;
            }
            EXPECT_EQ(gates[g]->inside, inside) << "gate " << g << " at step " << t;
        }
    };
    for (int t = 0; t < 30; ++t) {
        for (int m = 0; m < 3; ++m)
            if (movers[m]) movers[m]->transform().SetPosition(at(m, t));
        if (t == 10) {  // one leaves, one comes
            Scene::Current().DestroyImmediate(movers[1]);
            movers[1] = nullptr;
            // Stands in gate 4 and is not moved by the loop above, which covers only the first
            // three slots.
            GameObject* late = Make("Late", {8.0f, 0, 0});
            late->AddComponent<Rigidbody>();
            late->AddComponent<SphereCollider>()->radius = 0.2f;
            movers.push_back(late);
        }
        if (t == 20) movers.back()->transform().SetPosition({-100, 0, 0});  // far past everything
        // From far left to the last gate in one step: gate 4 lost it at step 20, and gate 9 must
        // gain it now.
        if (t == 21) movers.back()->transform().SetPosition({18, 0, 0});
        Physics::StepTriggers();
        expectExact(t);
    }
}

TEST_F(PhysicsTest, DisabledDeactivatedOrDestroyedCollidersLeaveAtOnce) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {4, 4, 4});
    volume->isTrigger = true;
    auto* counter = volume->gameObject().AddComponent<Counter>();
    std::vector<GameObject*> movers;
    for (int i = 0; i < 3; ++i) {
        GameObject* m = Make("M" + std::to_string(i), {0, 0, static_cast<float>(i) * 0.5f});
        m->AddComponent<Rigidbody>();
        m->AddComponent<SphereCollider>();
        movers.push_back(m);
    }
    Physics::StepTriggers();
    ASSERT_EQ(counter->inside, 3);

    // The count has to drop right here, before another StepTriggers(). The three movers leave in
    // three ways: component disabled, object deactivated, object destroyed.
    movers[0]->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(counter->inside, 2);
    movers[1]->SetActive(false);
    EXPECT_EQ(counter->inside, 1);
    Scene::Current().DestroyImmediate(movers[2]);
    EXPECT_EQ(counter->inside, 0);

    Physics::StepTriggers();
    EXPECT_EQ(counter->inside, 0) << "nothing is told twice";
    movers[1]->SetActive(true);
    Physics::StepTriggers();
    EXPECT_EQ(counter->inside, 1) << "back in when active again";
}

TEST_F(PhysicsTest, ListenerMayDestroyWhatEnteredWhileBeingTold) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {4, 4, 4});
    volume->isTrigger = true;
    // Destroys the entering object in the middle of the event, so the collider passed in must not
    // be used once this returns, and the step has to cope with its pairs vanishing while it tells
    // listeners.
    struct Eater : Component, TriggerListener {
        void OnTriggerEnter(Collider& other) override {
            Scene::Current().DestroyImmediate(&other.gameObject());
        }
    };
    volume->gameObject().AddComponent<Eater>();
    auto* counter = volume->gameObject().AddComponent<Counter>();
    for (int i = 0; i < 2; ++i) {
        GameObject* m = Make("M", {0, 0, 0});
        m->AddComponent<Rigidbody>();
        m->AddComponent<SphereCollider>();
    }
    Physics::StepTriggers();
    // Counter sits on the same object as Eater. An enter left without its exit would show here as
    // a tally above zero.
    EXPECT_EQ(counter->inside, 0);
    EXPECT_EQ(Physics::TriggerPairCount(), 0u);
    // Only the volume's own collider is left registered.
    EXPECT_EQ(Physics::Colliders().size(), 1u);
}

TEST_F(PhysicsTest, ABoxFollowsItsParentItsCentreAndItsSize) {
    GameObject* parent = Make("parent", Vec3(0));
    BoxCollider* box = Box("box", Vec3(0), Vec3(2));
    box->transform().SetParent(&parent->transform(), false);
    // Asks for the shape after every change. Centre and size are plain fields written without a
    // setter, so a kept shape has to notice a new value by itself.
    auto expect = [&](Vec3 centre, Vec3 half) {
        WorldShape s = box->GetWorldShape();
        EXPECT_NEAR(glm::length(s.center - centre), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(s.half - half), 0.0f, 1e-4f);
    };
    expect(Vec3(0), Vec3(1));
    expect(Vec3(0), Vec3(1));  // asked again, unchanged
    parent->transform().SetPosition(Vec3(5, 0, 0));
    expect(Vec3(5, 0, 0), Vec3(1));
    parent->transform().SetLocalScale(Vec3(2));
    expect(Vec3(5, 0, 0), Vec3(2));
    // The centre is in local units: an offset of 1 under the parent's scale of 2 moves the shape
    // by 2.
    box->center = Vec3(0, 1, 0);
    expect(Vec3(5, 2, 0), Vec3(2));
    box->size = Vec3(4, 2, 2);
    expect(Vec3(5, 2, 0), Vec3(4, 2, 2));
    // The local position is scaled by the parent too, so z 1 becomes z 2.
    box->transform().SetLocalPosition(Vec3(0, 0, 1));
    expect(Vec3(5, 2, 2), Vec3(4, 2, 2));
}

TEST_F(PhysicsTest, CapsulesAndSpheresFollowTheirParentAndTheirFields) {
    GameObject* parent = Make("parent", Vec3(0));
    auto* capsule = Make("capsule", Vec3(0))->AddComponent<CapsuleCollider>();
    auto* sphere = Make("sphere", Vec3(0))->AddComponent<SphereCollider>();
    capsule->transform().SetParent(&parent->transform(), false);
    sphere->transform().SetParent(&parent->transform(), false);
    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
    // Ends a and b belong to the core line, not the outer tips: each lies half the height minus
    // the radius from the centre, here 1 minus 0.5.
    WorldShape c = capsule->GetWorldShape();
    EXPECT_TRUE(near(c.a, {0, -0.5f, 0}) && near(c.b, {0, 0.5f, 0})) << "height 2, radius 0.5 along y";
    parent->transform().SetPosition(Vec3(3, 0, 0));
    c = capsule->GetWorldShape();
    EXPECT_TRUE(near(c.a, {3, -0.5f, 0}) && near(c.b, {3, 0.5f, 0}));
    EXPECT_TRUE(near(sphere->GetWorldShape().center, {3, 0, 0}));
    // Now 2 minus 0.25, so the core ends lie 1.75 from the centre.
    capsule->height = 4.0f;
    capsule->radius = 0.25f;
    c = capsule->GetWorldShape();
    EXPECT_TRUE(near(c.a, {3, -1.75f, 0}) && near(c.b, {3, 1.75f, 0}));
    EXPECT_FLOAT_EQ(c.radius, 0.25f);
    // Direction 0 lays the capsule along x, giving 3 minus 1.75 and 3 plus 1.75.
    capsule->direction = 0;
    c = capsule->GetWorldShape();
    EXPECT_TRUE(near(c.a, {1.25f, 0, 0}) && near(c.b, {4.75f, 0, 0}));
    capsule->center = Vec3(0, 1, 0);
    EXPECT_TRUE(near(capsule->GetWorldShape().center, {3, 1, 0}));
    // Radii grow with the parent's scale: 0.25 becomes 0.5, and the sphere's default of 0.5
    // becomes 1.
    parent->transform().SetLocalScale(Vec3(2));
    EXPECT_FLOAT_EQ(capsule->GetWorldShape().radius, 0.5f);
    EXPECT_FLOAT_EQ(sphere->GetWorldShape().radius, 1.0f);
    sphere->radius = 2.0f;
    EXPECT_FLOAT_EQ(sphere->GetWorldShape().radius, 4.0f);
    sphere->center = Vec3(0, 0, 1);
    EXPECT_TRUE(near(sphere->GetWorldShape().center, {3, 0, 2}));
    // The kept bounds and finiteness follow the shape.
    Bounds b = sphere->PlacedShape().bounds();
    EXPECT_TRUE(near(sphere->placedBounds().min, b.min) && near(sphere->placedBounds().max, b.max));
    EXPECT_TRUE(sphere->placedFinite());
    sphere->transform().SetLocalPosition(Vec3(NAN, 0, 0));
    // Called for its effect: placing the shape again brings the kept finiteness up to date before
    // it is read.
    sphere->PlacedShape();
    EXPECT_FALSE(sphere->placedFinite());
    sphere->transform().SetLocalPosition(Vec3(0));
    b = sphere->PlacedShape().bounds();
    EXPECT_TRUE(sphere->placedFinite());
    // With its centre at (3, 0, 2) and a radius of 4, the lowest corner is (-1, -4, -2). It must
    // be right again after the spell with a position that was not a number.
    EXPECT_TRUE(near(sphere->placedBounds().min, b.min) && near(b.min, {-1, -4, -2}));
}

// A capsule against a box: the quick answers agree with a dense walk along the capsule's core.
TEST_F(PhysicsTest, CapsuleAgainstBoxAgreesWithAWalkAlongItsCore) {
    const WorldShape box = WorldShape::Box({0, 0, 0}, QuatFromEuler({0, 30, 10}), {1, 0.5f, 2});
    // A capsule touches the box when some point of its core is within the radius. The core is 6
    // long, so 20000 steps put neighbouring points 0.0003 apart.
    auto walked = [&](const WorldShape& c) {
        for (int i = 0; i <= 20000; ++i) {
            Vec3 p = c.a + (c.b - c.a) * (static_cast<float>(i) / 20000.0f);
            if (box.SqrDistance(p) <= c.radius * c.radius) return true;
        }
        return false;
    };
    int overlaps = 0, total = 0;
    for (float y : {-1.6f, -0.9f, 0.0f, 0.7f, 1.2f})
        for (float x : {-3.0f, -1.4f, 0.3f, 2.2f})
            for (float turn : {0.0f, 45.0f, 90.0f, 135.0f})
                for (float r : {0.05f, 0.4f}) {
                    // Half of the core as a vector: subtracted from and added to the middle it
                    // gives the two ends.
                    Vec3 d = QuatFromEuler({turn, turn * 0.5f, 0}) * Vec3(0, 0, 3);
                    WorldShape c = WorldShape::Capsule(Vec3(x, y, 0.5f) - d, Vec3(x, y, 0.5f) + d, r);
                    const bool expect = walked(c);
                    EXPECT_EQ(box.Overlaps(c), expect) << x << " " << y << " " << turn << " " << r;
                    EXPECT_EQ(c.Overlaps(box), expect);
                    overlaps += expect;
                    ++total;
                }
    // Both answers are well represented, and so are capsules whose ends lie outside while the core crosses.
    EXPECT_GT(overlaps, total / 5);
    EXPECT_LT(overlaps, total - total / 5);
    const WorldShape across = WorldShape::Capsule({-6, 0, 0}, {6, 0, 0}, 0.1f);
    EXPECT_TRUE(box.SqrDistance(across.a) > 1 && box.SqrDistance(across.b) > 1 && box.Overlaps(across));
}

TEST_F(PhysicsTest, ABodyIsFoundAgainAfterTheHierarchyOrTheBodiesChange) {
    GameObject* cart = Make("cart", Vec3(0));
    GameObject* other = Make("other", Vec3(0));
    auto* wheel = Make("wheel", Vec3(0))->AddComponent<SphereCollider>();
    wheel->transform().SetParent(&cart->transform(), false);
    // With no rigidbody on the object or above it there is no body to report.
    EXPECT_EQ(Physics::BodyObjectOf(wheel), nullptr);
    auto* body = cart->AddComponent<Rigidbody>();
    EXPECT_EQ(Physics::BodyObjectOf(wheel), cart);
    auto* otherBody = other->AddComponent<Rigidbody>();
    // The collider itself has not changed, only its parent, so an answer remembered from before
    // would be stale.
    wheel->transform().SetParent(&other->transform(), false);
    EXPECT_EQ(Physics::BodyObjectOf(wheel), other);
    // A disabled body counts as none, and the search finds no other one above the wheel.
    otherBody->SetEnabled(false);
    EXPECT_EQ(Physics::BodyObjectOf(wheel), nullptr);
    wheel->transform().SetParent(&cart->transform(), false);
    EXPECT_EQ(Physics::BodyObjectOf(wheel), cart);
    // Destroy() only marks the component; FlushDestroyed() carries it out, so the answer is
    // checked after both.
    Scene::Current().Destroy(body);
    Scene::Current().FlushDestroyed();
    EXPECT_EQ(Physics::BodyObjectOf(wheel), nullptr);
    // A body on the collider's own object counts as well, not only one on a parent.
    wheel->gameObject().AddComponent<Rigidbody>();
    EXPECT_EQ(Physics::BodyObjectOf(wheel), &wheel->gameObject());
}
