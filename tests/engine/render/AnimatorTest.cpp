/*
 * Steps an animator by hand with fixed time steps and reads the outcome from its state name and
 * from the child it moves. The fixture loads a small state machine from JSON, and the tests then
 * set parameters, call Advance and compare poses worked out from the keys. Later tests swap clips
 * and children under a bound animator. The last one checks the Euler-to-quaternion helper by
 * itself.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// The pointers are borrowed from the current scene and die when TearDown clears it. A test that
// destroys the lid must not use the pointer again until it is reassigned.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Scene::Current().CreateObject("Door");
        lid = Scene::Current().CreateObject("Lid", &root->transform());
        anim = root->AddComponent<Animator>();
        // A position key is time followed by x, y, z, and an active key is time followed by 0 or
        // 1. Key times are in seconds, while exitTime is a fraction of the clip, so 1 means its
        // end.
        auto doc = nlohmann::json::parse(R"({
          "speed": 1, "defaultState": "Closed",
          "parameters": { "Open": "trigger", "Busy": "bool", "Power": "float" },
          "clips": [
            { "name": "Closed", "length": 1, "loop": true,
              "tracks": [ { "path": "Lid", "property": "position", "keys": [[0, 0, 0, 0]] } ] },
            { "name": "Opening", "length": 2,
              "tracks": [ { "path": "Lid", "property": "position", "keys": [[0, 0, 0, 0], [2, 0, 4, 0]] },
                          { "path": "Lid", "property": "active", "keys": [[0, 1], [1.5, 0]] } ] },
            { "name": "Working", "length": 0.5, "loop": true, "tracks": [] },
            { "name": "Overdrive", "length": 0.5, "tracks": [] }
          ],
          "transitions": [
            { "from": "Any", "to": "Opening", "conditions": [ { "param": "Open" } ] },
            { "from": "Opening", "to": "Closed", "exitTime": 1 },
            { "from": "Closed", "to": "Working", "conditions": [ { "param": "Busy" } ] },
            { "from": "Working", "to": "Closed", "conditions": [ { "param": "Busy", "mode": "ifNot" } ] },
            { "from": "Working", "to": "Overdrive", "conditions": [ { "param": "Power", "mode": "greater", "threshold": 0.5 } ] }
          ] })");
        FieldReader f(doc, "Door.prefab.json");
        anim->Load(f);
        // Comes after the lid exists and the data is loaded: the tracks find their target by the
        // child's name, and the tests expect to start in the default state.
        anim->Rebind();
    }
    void TearDown() override { Scene::Current().Clear(); }
    GameObject* root = nullptr;
    GameObject* lid = nullptr;
    Animator* anim = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, TriggerPlaysAClipThatReturnsOnExitTime) {
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_FLOAT_EQ(anim->GetClipLength("Opening"), 2.0f);
    anim->SetTrigger("Open");
    anim->Advance(0.5f);
    EXPECT_TRUE(anim->IsInState("Opening"));
    // The step that takes the transition also moves the new clip: 0.5 s of the 2 s rise to 4 gives
    // 1.
    EXPECT_NEAR(lid->transform().localPosition().y, 1.0f, 1e-4);
    anim->Advance(0.5f);  // the trigger was consumed: no restart
    EXPECT_NEAR(lid->transform().localPosition().y, 2.0f, 1e-4);
    anim->Advance(0.6f);
    // 1.6 s into the clip, past the active key at 1.5 s that switches the lid off.
    EXPECT_FALSE(lid->activeSelf());
    anim->Advance(0.5f);  // past the end
    anim->Advance(0.0f);  // exit time reached: back to Closed
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_NEAR(lid->transform().localPosition().y, 0.0f, 1e-4);
}

TEST_F(AnimatorTest, BoolAndFloatConditionsAndSpeed) {
    anim->SetBool("Busy", true);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Working"));
    anim->SetFloat("Power", 0.4f);
    // 0.4 is not greater than the threshold of 0.5, so the state holds; 0.9 below passes it.
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Working"));
    anim->SetFloat("Power", 0.9f);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Overdrive"));

    anim->Play("Opening");
    anim->speed = 2.0f;
    anim->Advance(0.5f);
    // Speed scales the step: 0.5 s at speed 2 is 1 s of a 2 s clip, so half way.
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(lid->transform().localPosition().y, 2.0f, 1e-4);
}

TEST_F(AnimatorTest, RebindRestoresAndUnknownNamesAreHarmless) {
    anim->SetTrigger("Open");
    anim->Advance(1.8f);
    ASSERT_FALSE(lid->activeSelf());
    anim->Rebind();
    // Closed has no active track, so it is Rebind that has to switch the lid back on.
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_FALSE(anim->GetBool("Busy"));

    anim->SetTrigger("Nope");
    anim->SetFloat("Power", NAN);
    anim->Play("Nowhere");
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_FLOAT_EQ(anim->GetClipLength("Nowhere"), 0.0f);
    // The NaN must not be stored; Power still reads 0.
    EXPECT_FLOAT_EQ(anim->GetFloat("Power"), 0.0f);

    // The animated child goes away: the animator keeps going without it.
    Scene::Current().DestroyImmediate(lid);
    anim->Play("Opening");
    anim->Advance(0.5f);
    EXPECT_TRUE(anim->IsInState("Opening"));
}

TEST(AnimatorLoadTest, WrongTypesAreLoggedNotThrown) {
    auto* go = Scene::Current().CreateObject("A");
    auto* a = go->AddComponent<Animator>();
    auto doc =
        nlohmann::json::parse(R"({ "clips": [ { "name": "X", "length": "long" } ], "transitions": [5] })");
    FieldReader f(doc, "A.prefab.json");
    EXPECT_NO_THROW(a->Load(f));
    // This test has no fixture, so it clears the shared scene itself.
    Scene::Current().Clear();
}

// The animator keeps its targets, its clip and the rotations it made: each change still gives a fresh pose.
TEST_F(AnimatorTest, KeptTargetsClipsAndRotationsFollowChanges) {
    AnimationClip turn;
    turn.name = "Turn";
    turn.length = 1;
    turn.loop = true;
    turn.tracks.push_back({"Lid", AnimationTrack::Property::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
    anim->AddClip(turn);
    anim->Play("Turn");
    anim->Advance(0.5f);
    auto yaw = [&] { return lid->transform().localEulerAngles().y; };
    EXPECT_NEAR(yaw(), 45.0f, 1e-3);
    // Turned by someone else while the pose stands still: put back.
    anim->speed = 0.0f;
    lid->transform().SetLocalEulerAngles({0, 10, 0});
    // At speed 0 the clip time does not move, yet the pose must still be written over the outside
    // change.
    anim->Advance(0.1f);
    EXPECT_NEAR(yaw(), 45.0f, 1e-3);
    anim->speed = 1.0f;
    // The clip replaced under the same name: the new tracks play.
    turn.tracks[0].keys = {{0, {0, 0, 0}}, {1, {0, -90, 0}}};
    anim->AddClip(turn);
    // The second argument is a start point as a fraction of the clip, and the pose shows at once,
    // without an Advance.
    anim->Play("Turn", 0.5f);
    EXPECT_NEAR(yaw(), 315.0f, 1e-3);  // -45
    // The transitions still know their states after the clips changed.
    anim->SetTrigger("Open");
    // Turn has no transitions of its own, so this one can only come from the Any entry.
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Opening"));
    // A new child of the same name after Rebind is the one animated.
    Scene::Current().DestroyImmediate(lid);
    lid = Scene::Current().CreateObject("Lid", &root->transform());
    anim->Rebind();
    anim->Play("Opening", 0.5f);
    // Half of the 2 s clip is 1 s, where the rise to 4 has reached 2.
    EXPECT_NEAR(lid->transform().localPosition().y, 2.0f, 1e-4);
}

TEST(AnimatorMath, EulerAnglesTurnAsTheFullProduct) {
    for (Vec3 deg : {Vec3(0), Vec3(0, 90, 0), Vec3(30, 0, 0), Vec3(0, 0, -45), Vec3(10, 20, 0),
                     Vec3(0, 200, 15), Vec3(-35, 0, 70), Vec3(12, -48, 163)}) {
        Vec3 r = glm::radians(deg);
        // The reference order is yaw, pitch, roll, so a vector is turned about z first, then x,
        // then y. The angles cover zero, one, two and all three axes.
        Quat full = glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
                    glm::angleAxis(r.z, Vec3(0, 0, 1));
        Quat q = QuatFromEuler(deg);
        EXPECT_NEAR(std::fabs(glm::dot(q, full)), 1.0f, 1e-6f) << deg.x << " " << deg.y << " " << deg.z;
        // q and -q are the same rotation and both pass the dot check; this one also demands the
        // same sign.
        EXPECT_NEAR(glm::length(q - full), 0.0f, 1e-6f);
    }
}
