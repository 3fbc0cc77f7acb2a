/*
 * Drives a scene by hand and checks how its objects and components behave. Probe components write
 * their callbacks into one shared list, which the lifecycle tests compare with an expected
 * sequence; other tests look at transforms, look-ups, coroutines and the main camera. The fixture
 * resets the list and the clock before a test, and clears its scene and the routine scheduler
 * afterwards. RunFrame plays one turn of a main loop, with deferred destruction as its last step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Outlives the single test, so SetUp empties it. Tests clear it again after their preparations, so
// that the expected lists hold just the callbacks of the steps under test.
std::vector<std::string> g_trace;

class Probe : public Component {
public:
    // Read at the moment a callback fires, so it has to be set before the object becomes active;
    // otherwise Awake is recorded under "p".
    std::string id = "p";
    void Awake() override { g_trace.push_back(id + ".Awake"); }
    void OnEnable() override { g_trace.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_trace.push_back(id + ".OnDisable"); }
    void Start() override { g_trace.push_back(id + ".Start"); }
    void Update() override { g_trace.push_back(id + ".Update"); }
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { g_trace.push_back(id + ".OnDestroy"); }
};

// Switches the object off before adding the probe, so that Awake waits until the id is set. The
// object stays inactive even if it was active before: the caller has to activate it, and probes
// already on it go through a disable and enable.
Probe* AddProbe(GameObject* go, const std::string& id) {
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->id = id;
    return p;
}

// The order is what the tests rely on. Time moves first, so the frame's code runs with the new
// time; due routines resume between Update and LateUpdate; the flush comes last, so an object
// destroyed during the frame exists until all other steps are over.
void RunFrame(Scene& s) {
    FrameTime::Advance(1.0f / 60);
    s.RunUpdate();
    RoutineScheduler::ResumeDue();
    s.RunLateUpdate();
    RoutineScheduler::ResumeEndOfFrame();
    s.FlushDestroyed();
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        FrameTime::Reset();
    }
    // The scheduler is reached through static calls and is not part of the fixture, so a routine
    // left in it would be resumed by the frames of a later test.
    void TearDown() override {
        scene.Clear();
        RoutineScheduler::Clear();
    }
    Scene scene;
};

}  // namespace

// Activation alone gives Awake and OnEnable; Start waits for the first frame. The second frame
// adds just Update and LateUpdate, which shows that Start is not repeated.
TEST_F(SceneTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    GameObject* go = scene.CreateObject("A");
    AddProbe(go, "a");
    EXPECT_TRUE(g_trace.empty()) << "inactive objects are not awoken";
    go->SetActive(true);
    RunFrame(scene);
    RunFrame(scene);
    std::vector<std::string> expected{"a.Awake",      "a.OnEnable", "a.Start",     "a.Update",
                                      "a.LateUpdate", "a.Update",   "a.LateUpdate"};
    EXPECT_EQ(g_trace, expected);
}

// What counts is whether the probe is effectively active: its own switch, its object's and those
// of the parents together. Of the seven calls after the clear, three flip that result, namely
// parent off, parent on and the first SetEnabled(false), hence three entries.
TEST_F(SceneTest, ActivationChangesRaiseEnableAndDisableOnlyOnRealChanges) {
    GameObject* parent = scene.CreateObject("P");
    GameObject* child = scene.CreateObject("C", &parent->transform());
    AddProbe(child, "c");
    child->SetActive(true);
    g_trace.clear();

    parent->SetActive(true);  // already active: nothing
    EXPECT_TRUE(g_trace.empty());
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    child->SetActive(false);  // still inactive in hierarchy: nothing raised
    child->SetActive(true);
    parent->SetActive(true);
    auto* probe = child->GetComponent<Probe>();
    probe->SetEnabled(false);
    probe->SetEnabled(false);
    std::vector<std::string> expected{"c.OnDisable", "c.OnEnable", "c.OnDisable"};
    EXPECT_EQ(g_trace, expected);
}

// The probe is disabled after its Awake but before its first frame, so the empty trace also shows
// that Start is held back, not just the updates.
TEST_F(SceneTest, DisabledOrInactiveBehavioursGetNoUpdates) {
    GameObject* go = scene.CreateObject("A");
    auto* p = AddProbe(go, "a");
    go->SetActive(true);
    p->SetEnabled(false);
    g_trace.clear();
    RunFrame(scene);
    EXPECT_TRUE(g_trace.empty());
}

// The order is that in which the components were added, not their objects: A is created first, but
// B's probe is added first. Each probe gets its Start right before its own first Update, rather
// than all Starts running ahead of all Updates.
TEST_F(SceneTest, UpdatesRunInCreationOrder) {
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    AddProbe(b, "b")->gameObject().SetActive(true);
    AddProbe(a, "a")->gameObject().SetActive(true);
    g_trace.clear();
    scene.RunUpdate();
    std::vector<std::string> expected{"b.Start", "b.Update", "a.Start", "a.Update"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(SceneTest, PathLookupTagsLayersAndSiblingOrder) {
    GameObject* root = scene.CreateObject("Root");
    GameObject* a = scene.CreateObject("A", &root->transform());
    GameObject* b = scene.CreateObject("B", &a->transform());
    GameObject* c = scene.CreateObject("C", &root->transform());
    c->SetTag("Worker");
    c->SetLayer(8);

    // A transform's path is relative to its children, while the scene takes either a path from a
    // root, with a leading slash, or a bare name at some depth below.
    EXPECT_EQ(root->transform().Find("A/B"), &b->transform());
    EXPECT_EQ(root->transform().Find("B"), nullptr) << "lookup starts at the direct children";
    EXPECT_EQ(root->transform().Find("A/X"), nullptr);
    EXPECT_EQ(scene.Find("/Root/A/B"), b);
    EXPECT_EQ(scene.Find("B"), b);
    ASSERT_EQ(scene.FindWithTag("Worker").size(), 1u);
    EXPECT_EQ(scene.FindWithTag("Worker")[0]->layer(), 8);

    // Root's children are A at 0 and C at 1; moving C to the front pushes A from 0 to 1.
    EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

TEST_F(SceneTest, ReparentingKeepsWorldPlacementAndRefusesCycles) {
    GameObject* p = scene.CreateObject("P");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = scene.CreateObject("C");
    c->transform().SetPosition({12, 4, 0});
    // With true the world position is kept and the local one worked out anew: the parent is at x
    // 10 with scale 2, so x becomes (12 - 10) / 2 = 1 and y becomes 4 / 2 = 2.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(c->transform().localPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, 2.0f, 1e-5);
    EXPECT_NEAR(c->transform().position().x, 12.0f, 1e-5);

    p->transform().SetParent(&c->transform());  // would be a cycle
    EXPECT_EQ(p->transform().parent(), nullptr);
    // The single root is P, since C hangs below it; had the refused call half worked, the count or
    // the parent would differ.
    EXPECT_EQ(scene.roots().size(), 1u);
}

// World matrices are kept between queries; every kind of change above or at a node must still show.
TEST_F(SceneTest, WorldPlacementFollowsEveryChangeUpTheChain) {
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B", &a->transform());
    GameObject* c = scene.CreateObject("C", &b->transform());
    c->transform().SetLocalPosition({1, 0, 0});
    // Asked after nearly every change on purpose: a query leaves a kept matrix behind, and only
    // then can the next change reveal one that is out of date.
    auto x = [&] { return c->transform().position(); };
    EXPECT_NEAR(x().x, 1.0f, 1e-5);

    a->transform().SetLocalPosition({5, 0, 0});
    EXPECT_NEAR(x().x, 6.0f, 1e-5);
    b->transform().SetLocalScale({3, 3, 3});
    // The local offset of 1 is scaled by b, then moved by a: 5 + 3 * 1 = 8.
    EXPECT_NEAR(x().x, 8.0f, 1e-5);
    a->transform().SetLocalEulerAngles({0, 0, 90});  // +x turns to +y
    // The turn is about a's own origin, so a stays at x 5 while the scaled offset (3, 0, 0)
    // becomes (0, 3, 0), which gives (5, 3, 0).
    EXPECT_NEAR(x().x, 5.0f, 1e-4);
    EXPECT_NEAR(x().y, 3.0f, 1e-4);
    b->transform().SetPosition({0, 0, 10});
    // Matrices are glm's, indexed by column, so [3] is the translation.
    EXPECT_NEAR(c->transform().localToWorldMatrix()[3].z, 10.0f, 1e-4);

    GameObject* d = scene.CreateObject("D");
    d->transform().SetLocalPosition({0, 100, 0});
    // With false the local position (1, 0, 0) is kept, so the world position jumps to (1, 100, 0),
    // and back to (1, 0, 0) once there is no parent.
    c->transform().SetParent(&d->transform(), false);
    EXPECT_NEAR(x().y, 100.0f, 1e-4);
    c->transform().SetParent(nullptr, false);
    EXPECT_NEAR(x().y, 0.0f, 1e-4);
    EXPECT_NEAR(x().x, 1.0f, 1e-4);
}

TEST_F(SceneTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsGoNull) {
    GameObject* go = scene.CreateObject("A");
    GameObject* child = scene.CreateObject("Child", &go->transform());
    AddProbe(go, "a")->gameObject().SetActive(true);
    AddProbe(child, "c")->gameObject().SetActive(true);
    Ref<GameObject> ref(go);
    Ref<Probe> childProbe(child->GetComponent<Probe>());
    g_trace.clear();

    scene.Destroy(go);
    scene.Destroy(go);  // twice is harmless
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(go->IsDestroying());
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Objects are taken down one by one, the parent before its child, and each probe is disabled
    // before it is destroyed. The second Destroy adds no entries.
    std::vector<std::string> expected{"a.OnDisable", "a.OnDestroy", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = scene.CreateObject("A");
    auto* p = AddProbe(go, "a");
    go->SetActive(true);
    Ref<Probe> ref(p);
    scene.Destroy(p);
    RunFrame(scene);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

// A duplicate singleton removes itself in Awake: it must not go on to Start (and start work on an object
// that is freed at the end of the frame).
TEST_F(SceneTest, AComponentDestroyedBeforeItStartedGetsNoStartNorUpdate) {
    GameObject* go = scene.CreateObject("A");
    AddProbe(go, "a");
    auto* b = AddProbe(go, "b");
    GameObject* other = scene.CreateObject("B");
    AddProbe(other, "c");
    go->SetActive(true);
    other->SetActive(true);
    // Both are destroyed after Awake and OnEnable but before any frame. At the flush they still
    // get OnDisable and OnDestroy, so that what they set up in Awake can be undone.
    scene.Destroy(b);
    scene.Destroy(other);
    g_trace.clear();
    RunFrame(scene);
    std::vector<std::string> expected{"a.Start",     "a.Update",    "a.LateUpdate", "b.OnDisable",
                                      "b.OnDestroy", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(g_trace, expected);

    // One that has started keeps its last frame: destruction is still deferred for it.
    auto* d = AddProbe(go, "d");
    // AddProbe has switched the whole object off, so it must be activated again before d can
    // start.
    go->SetActive(true);
    RunFrame(scene);
    scene.Destroy(d);
    g_trace.clear();
    RunFrame(scene);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "d.Update"), g_trace.end());
}

TEST_F(SceneTest, OnlyMarkedRootsSurviveASceneLoad) {
    GameObject* keep = scene.CreateObject("Keep");
    GameObject* keepChild = scene.CreateObject("KeepChild", &keep->transform());
    GameObject* drop = scene.CreateObject("Drop");
    Ref<GameObject> dropRef(drop);
    scene.DontDestroyOnLoad(keepChild);  // marks the root
    scene.UnloadNonPersistent();
    // The reference is already null without a call to FlushDestroyed: unloading frees the dropped
    // objects itself.
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(scene.Find("/Keep/KeepChild"), keepChild);
}

TEST_F(SceneTest, RoutinesStopWithTheirComponent) {
    GameObject* go = scene.CreateObject("A");
    auto* p = go->AddComponent<Probe>();
    int ticks = 0;
    // A coroutine lambda reaches its captures through the closure object, not its own frame, so
    // loop must stay alive as long as a routine made from it can be resumed.
    auto loop = [&]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    p->StartCoroutine(loop());
    RunFrame(scene);
    // One tick comes from starting, which runs the body up to its first wait, and one from the
    // frame that resumes it.
    EXPECT_EQ(ticks, 2);
    go->SetActive(false);
    RunFrame(scene);
    EXPECT_EQ(ticks, 2) << "disabling stops the routine";

    go->SetActive(true);
    p->StartCoroutine(loop());
    scene.Destroy(go);
    RunFrame(scene);
    RunFrame(scene);
    // Destroying the object must also drop the waiting routine from the scheduler, not merely
    // leave it there unresumed.
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(SceneTest, MainCameraFollowsTagsActivityAndSceneOrder) {
    // Camera::main() takes no scene, so the test works on the current one and clears it itself at
    // the end.
    Scene& s = Scene::Current();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = s.CreateObject("a");
    auto* ca = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged
    a->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), ca);
    // A second one earlier in the scene wins; the later one takes over when it goes.
    GameObject* parent = s.CreateObject("parent");
    GameObject* b = s.CreateObject("b", &parent->transform());
    auto* cb = b->AddComponent<Camera>();
    b->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), ca);  // roots first: "a" is the first root
    a->transform().SetParent(&parent->transform());
    EXPECT_EQ(Camera::main(), cb);  // now after "b" under the same parent
    // Both cameras are below this parent by now, so switching it off leaves no candidate.
    parent->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    parent->SetActive(true);
    cb->SetEnabled(false);
    EXPECT_EQ(Camera::main(), ca);
    cb->SetEnabled(true);
    b->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), ca);
    s.Destroy(a);
    EXPECT_EQ(Camera::main(), nullptr);  // going at the end of the frame already counts
    s.FlushDestroyed();
    b->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cb);
    s.Clear();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneTest, WorldRotationAndScaleFollowEveryAncestor) {
    GameObject* top = scene.CreateObject("top");
    GameObject* mid = scene.CreateObject("mid", &top->transform());
    GameObject* leaf = scene.CreateObject("leaf", &mid->transform());
    GameObject* other = scene.CreateObject("other");
    Transform& t = leaf->transform();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // its absolute value is compared.
    auto near = [](const Quat& a, const Quat& b) {
        return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f;
    };
    EXPECT_TRUE(near(t.rotation(), Quat(1, 0, 0, 0)));
    top->transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    EXPECT_TRUE(near(t.rotation(), QuatFromEuler(Vec3(0, 90, 0))));
    mid->transform().SetLocalEulerAngles(Vec3(0, 45, 0));
    EXPECT_TRUE(near(t.rotation(), QuatFromEuler(Vec3(0, 135, 0))));
    top->transform().SetLocalScale(Vec3(2, 2, 2));
    mid->transform().SetLocalScale(Vec3(1, 3, 1));
    // Scales multiply along the chain, axis by axis: y is 2 * 3 = 6. Such small whole numbers are
    // exact in floats, so no tolerance is needed.
    EXPECT_EQ(t.lossyScale(), Vec3(2, 6, 2));
    top->transform().SetLocalEulerAngles(Vec3(0, 0, 0));
    EXPECT_TRUE(near(t.rotation(), QuatFromEuler(Vec3(0, 45, 0))));
    // A new parent, keeping the local placement.
    other->transform().SetLocalScale(Vec3(5, 5, 5));
    other->transform().SetLocalEulerAngles(Vec3(0, 10, 0));
    t.SetParent(&other->transform(), false);
    EXPECT_TRUE(near(t.rotation(), QuatFromEuler(Vec3(0, 10, 0))));
    EXPECT_EQ(t.lossyScale(), Vec3(5, 5, 5));
    // Keeping the world placement.
    t.SetParent(&mid->transform(), true);
    EXPECT_TRUE(near(t.rotation(), QuatFromEuler(Vec3(0, 10, 0))));
    // The chain above now scales y by 6, so the leaf's local y scale has to become about 5 / 6 for
    // the world value to stay 5.
    EXPECT_NEAR(t.lossyScale().y, 5.0f, 1e-4f);
}

namespace {
class Quiet : public Component {};
class Loud : public Quiet {
public:
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};
}  // namespace

TEST_F(SceneTest, APassiveTypeIsPassedByButATypeDerivedFromItStillRuns) {
    // The type is matched exactly: Loud is a Quiet too, yet its updates must still run. The call
    // is static, so the setting is not tied to this fixture's scene.
    Scene::SkipInFramePhases(typeid(Quiet));
    GameObject* go = scene.CreateObject("go");
    auto* quiet = go->AddComponent<Quiet>();
    auto* loud = go->AddComponent<Loud>();
    auto* probe = go->AddComponent<Probe>();
    RunFrame(scene);
    RunFrame(scene);
    EXPECT_EQ(loud->updates, 2);
    EXPECT_EQ(loud->lateUpdates, 2);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "p.Update"), 2);
    // Destroying the passive one leaves the others' order and phases alone.
    scene.Destroy(quiet);
    RunFrame(scene);
    EXPECT_EQ(loud->updates, 3);
    EXPECT_EQ(probe->id, "p");
}

namespace {
// Plays an interface: it is no Component, so finding it means casting across from one. The virtual
// destructor makes the type polymorphic, which such a run-time cast needs.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class TaggedProbe : public Probe, public Tagged {};
}  // namespace

// Look-ups are kept per object: each change of its components gives a fresh answer, interfaces included.
TEST_F(SceneTest, ComponentLookUpsFollowEveryAddAndDestroy) {
    GameObject* go = scene.CreateObject("A");
    Component* self = &go->transform();
    // Asking before anything is added matters: a kept "not found" must be dropped as well when a
    // fitting component arrives.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(self->GetComponent<Tagged>(), nullptr);
    Probe* first = go->AddComponent<Probe>();
    EXPECT_EQ(go->GetComponent<Probe>(), first);
    EXPECT_EQ(self->GetComponent<Tagged>(), nullptr);
    auto* second = go->AddComponent<TaggedProbe>();
    EXPECT_EQ(go->GetComponent<Probe>(), first) << "the first of its kind";
    Tagged* tagged = self->GetComponent<Tagged>();
    // Tagged is the second base, so its address inside the object may differ from the component's;
    // the cast makes the adjustment before comparing.
    ASSERT_EQ(tagged, static_cast<Tagged*>(second));
    EXPECT_EQ(tagged->tag, 7);
    EXPECT_EQ(go->GetComponent<TaggedProbe>(), second);
    scene.Destroy(first);
    RunFrame(scene);
    // The derived probe now answers for the base type. The frame in between is needed because the
    // first one is freed only at its end.
    EXPECT_EQ(go->GetComponent<Probe>(), second);
    scene.Destroy(second);
    RunFrame(scene);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(self->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), self);
}

// Siblings read one after another share the checks of their parents: each still sees every change.
TEST_F(SceneTest, SiblingsReadInTurnSeeEachChangeAboveAndBesideThem) {
    GameObject* root = scene.CreateObject("Root");
    GameObject* left = scene.CreateObject("L", &root->transform());
    GameObject* right = scene.CreateObject("R", &root->transform());
    GameObject* tip = scene.CreateObject("T", &right->transform());
    left->transform().SetLocalPosition({-1, 0, 0});
    right->transform().SetLocalPosition({1, 0, 0});
    tip->transform().SetLocalPosition({0, 1, 0});
    auto at = [](GameObject* g) { return g->transform().position(); };
    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(at(left), {-1, 0, 0}) && near(at(right), {1, 0, 0}) && near(at(tip), {1, 1, 0}));
    // The stamp lets a caller notice movement without comparing matrices: it stays equal between
    // reads and differs once an ancestor has moved.
    const uint64_t stamp = tip->transform().worldStamp();
    EXPECT_EQ(tip->transform().worldStamp(), stamp) << "nothing changed: kept";
    root->transform().SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(near(at(left), {-1, 0, 5}));
    EXPECT_TRUE(near(tip->transform().TransformPoint({0, 0, 0}), {1, 1, 5}));
    EXPECT_NE(tip->transform().worldStamp(), stamp);
    left->transform().SetLocalScale({2, 2, 2});  // a sibling's change leaves the other branch as it is
    EXPECT_TRUE(near(at(tip), {1, 1, 5}));
    right->transform().SetLocalRotation(QuatFromEuler({0, 0, 90}));
    // The tip's offset (0, 1, 0) turns to (-1, 0, 0), which added to its parent at (1, 0, 5) gives
    // (0, 0, 5).
    EXPECT_TRUE(near(at(tip), {0, 0, 5}));
    tip->transform().SetParent(&left->transform(), false);
    // Under the left branch the same local offset is doubled to (0, 2, 0) and added to (-1, 0, 5).
    EXPECT_TRUE(near(at(tip), {-1, 2, 5}));
}
