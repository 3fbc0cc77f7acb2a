// The game camera: zoom limits, drag, pinch, the wide view, scripted moves and following.

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "framework/camera/EMathSky.h"

#include <cmath>
#include <memory>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "framework/base/ISingleton.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/camera/CameraWorld.h"
#include "framework/camera/FrameworkViewLayer.h"
#include "framework/camera/LookAtCameraProxy.h"
#include "framework/core/LaunchSteps.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/lang/SoundMgr.h"
#include "framework/proxy/BaseEventTriggerSend.h"

namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

// Gives each case a scene with a tagged main camera at height 15, pitched by 50 degrees, and the
// control that CameraViewMgr builds for it. Scene, tweens, singletons, input and frame time are
// global, so they are cleared both before and after a case. Touches and keys are fed into Input,
// pointer events go through the static broadcaster; a case then calls Step to run the frame that
// applies them.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        engine::Screen::SetSize(540, 960);
        engine::GameObject* go = engine::Scene::Current().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<engine::Camera>();
        cam->fieldOfView = 45;
        go->transform().SetPosition(Vec3(0, 15, 0));
        go->transform().SetEulerAngles(Vec3(50, 0, 0));
        // The tagged camera must exist by now: without a main camera Init logs an error and leaves
        // cameraCtrl null.
        CameraViewMgr::Instance().Init();
        ctrl = CameraViewMgr::Instance().cameraCtrl.get();
        ASSERT_NE(ctrl, nullptr);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::Scene::Current().Clear();
        engine::TweenManager::KillAll();
        SingletonRegistry::ResetAllForTests();
        Input::Reset();
        engine::FrameTime::Reset();
    }

    // One frame of the view update: input was fed before; the camera runs, then the tweens.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::FrameTime::Advance(kDt);
            CameraViewMgr::Instance().Update();
            engine::TweenManager::Update(engine::FrameTime::Delta(), engine::FrameTime::UnscaledDelta());
            // Closes the frame's input last, so the camera sees what a case fed before Step, and a
            // lifted finger still counts in that frame.
            Input::BeginFrame();
        }
    }
    // Rounds up, so part of a frame counts as a whole one: 0.02 s is 1.2 frames and runs 2.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / kDt))); }

    static engine::ui::PointerEventData At(Vec2 p) {
        engine::ui::PointerEventData e;
        e.position = p;
        return e;
    }
    // Down, Drag and Up send pointer events and leave Input's touches alone. A case that depends
    // on the number of fingers feeds both.
    static void Down(Vec2 p) {
        auto e = At(p);
        Tallow::BaseEventTriggerSend::OnCtrlDownEvent.Invoke(e);
    }
    static void Drag(Vec2 p) {
        auto e = At(p);
        Tallow::BaseEventTriggerSend::OnCtrlDragEvent.Invoke(e);
    }
    static void Up(Vec2 p) {
        auto e = At(p);
        Tallow::BaseEventTriggerSend::OnCtrlUpEvent.Invoke(e);
    }
    Vec3 Pos() const { return cam->transform().position(); }
    // Puts the camera somewhere and aims it there, so that easing keeps it still.
    void Place(Vec3 p) {
        cam->transform().SetPosition(p);
        ctrl->TargerPos = p;
    }

    engine::Camera* cam = nullptr;
    // Borrowed from the manager's owning pointer: fetch it again after another Init, and do not
    // use it once the singletons are reset.
    CameraCtrl* ctrl = nullptr;
};

TEST_F(CameraTest, LimitsFollowTheZoomRate) {
    struct Case {
        float fov, xMin, xMax, zMin, zMax;
    };
    // The rate is (fov - 30) / 15, so 37.5 gives 0.5 and each limit lies midway between its ends:
    // zMax is (10.8 + 6.7) / 2 = 8.75. At 60 the rate is 2, yet the limits stay at those of rate 1
    // instead of running on to a zMax of 2.6.
    const Case cases[] = {
        {30, -18, 10.3f, -12.6f, 10.8f},          // zoomed in
        {37.5f, -17.8f, 10.3f, -11.475f, 8.75f},  // half way
        {45, -17.6f, 10.3f, -10.35f, 6.7f},       // zoomed out
        {60, -17.6f, 10.3f, -10.35f, 6.7f},       // the wide view uses the zoomed-out rectangle
    };
    for (const Case& c : cases) {
        cam->fieldOfView = c.fov;
        const float rate = ctrl->GetRate();
        EXPECT_NEAR(rate, (c.fov - 30) / 15, 1e-5f);
        EXPECT_NEAR(ctrl->GetxMin(rate), c.xMin, 1e-4f) << c.fov;
        EXPECT_NEAR(ctrl->GetxMax(rate), c.xMax, 1e-4f) << c.fov;
        EXPECT_NEAR(ctrl->GetzMin(rate), c.zMin, 1e-4f) << c.fov;
        EXPECT_NEAR(ctrl->GetzMax(rate), c.zMax, 1e-4f) << c.fov;
    }
    // The generic base has a fixed 39° view: it counts as zoomed in instead of dividing by zero.
    Tallow::BaseCameraMsgDoubleFinger base(cam);
    cam->fieldOfView = 39;
    EXPECT_EQ(base.GetRate(), 0);
    EXPECT_EQ(base.GetxMin(base.GetRate()), -21);
    EXPECT_EQ(base.GetzMax(base.GetRate()), 8.5f);
}

TEST_F(CameraTest, LookPositionSeesThePointFromTheCameraHeight) {
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(-2.5f, 15, -10), Vec3(3, 2, 7)}) {
        // The result keeps the height of 15 and lies on the view line through the point: for the
        // origin, 15 / tan 50° is about 12.59, so the camera stands at (0, 15, -12.59).
        const Vec3 at = ctrl->GetCameraMovePos(p);
        EXPECT_NEAR(at.y, 15, 1e-4f);
        const Vec3 dir = glm::normalize(p - at);
        // The second point is already at the camera height, so the offset is about zero and its
        // normalised direction means nothing; the angle check is skipped there.
        if (glm::length(p - at) > 1e-4f) {
            EXPECT_NEAR(glm::dot(dir, cam->transform().forward()), 1, 1e-4f);
        }
    }
}

TEST_F(CameraTest, DraggingMovesTheCameraAgainstTheFingerInsideTheLimits) {
    Input::TouchDown(0, Vec2(270, 480));
    Down(Vec2(270, 480));
    Input::TouchMove(0, Vec2(300, 500));
    Drag(Vec2(300, 500));
    // The drag takes effect in the camera's update, so the target is read after one frame. The
    // camera itself eases towards it and is given three more seconds to arrive.
    Step();
    // Half the height of the view at distance 15 with a 45° field of view, about 6.21. Moving 30
    // pixels right gives x = -2 * 6.21 * 30 / 960 = -0.388; 20 pixels up give z = -6.21 * 20 *
    // 3.164 / 960 = -0.410.
    const float h = std::tan(glm::radians(22.5f)) * 15;
    const float ratio = (1334.0f / 750.0f) * (1334.0f / 750.0f);
    const Vec3 expected(2 * h * -30 / 960, 15, h * -20 * ratio / 960);
    EXPECT_NEAR(ctrl->TargerPos.x, expected.x, 1e-4f);
    EXPECT_NEAR(ctrl->TargerPos.z, expected.z, 1e-4f);
    EXPECT_EQ(ctrl->TargerPos.y, 15);
    StepSeconds(3);
    EXPECT_NEAR(Pos().x, expected.x, 1e-3f);
    EXPECT_NEAR(Pos().z, expected.z, 1e-3f);

    // Far beyond the edge: clamped into the zoomed-out rectangle.
    Down(Vec2(270, 480));
    // The finger goes far right and far down, so the camera heads left and ahead and stops at the
    // x minimum and the z maximum.
    Drag(Vec2(5000, -5000));
    Step();
    EXPECT_NEAR(ctrl->TargerPos.x, -17.6f, 1e-4f);
    EXPECT_NEAR(ctrl->TargerPos.z, 6.7f, 1e-4f);
    Up(Vec2(5000, -5000));
    EXPECT_FALSE(ctrl->isDrag);
}

TEST_F(CameraTest, TheGroundFollowsTheFingerWhateverTheCameraYaw) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        cam->transform().SetEulerAngles(Vec3(50, yaw, 0));
        CameraViewMgr::Instance().Init();
        ctrl = CameraViewMgr::Instance().cameraCtrl.get();
        const Vec3 right = cam->transform().right();
        // The camera looks down, so its forward vector is flattened onto the ground and normalised
        // before it is compared with a move that keeps the height.
        const Vec3 ahead =
            glm::normalize(Vec3(cam->transform().forward().x, 0, cam->transform().forward().z));
        for (Vec2 move : {Vec2(40, 0), Vec2(0, 40)}) {
            // Each drag starts with position and target equal, so the shift measured below comes
            // from this drag alone.
            Place(Vec3(0, 15, 0));
            Down(Vec2(270, 480));
            Drag(Vec2(270, 480) + move);
            Step();
            const Vec3 shift = ctrl->TargerPos - Vec3(0, 15, 0);
            // The camera goes against the finger: right for a finger moving left, back for one moving up.
            const Vec3 along = move.x != 0 ? right : ahead;
            EXPECT_LT(glm::dot(shift, along), -1e-3f) << yaw;
            // The other ground axis must show no drift; at a yaw of 90 it would if the drag were
            // applied along the world axes.
            EXPECT_NEAR(glm::dot(shift, move.x != 0 ? ahead : right), 0, 1e-4f) << yaw;
            Up(Vec2(270, 480) + move);
        }
    }
}

TEST_F(CameraTest, KeysPanTheWayTheyPointAndZoomAStep) {
    using engine::Key;
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        cam->transform().SetEulerAngles(Vec3(50, yaw, 0));
        CameraViewMgr::Instance().Init();
        ctrl = CameraViewMgr::Instance().cameraCtrl.get();
        const Vec3 right = cam->transform().right();
        const Vec3 ahead =
            glm::normalize(Vec3(cam->transform().forward().x, 0, cam->transform().forward().z));
        const struct {
            Key key;
            Vec3 way;
        } cases[] = {{Key::Right, right}, {Key::D, right}, {Key::Left, -right}, {Key::A, -right},
                     {Key::Up, ahead},    {Key::W, ahead}, {Key::Down, -ahead}, {Key::S, -ahead}};
        for (const auto& c : cases) {
            Place(Vec3(0, 15, 0));
            Input::KeyDown(c.key);
            Step(6);
            const Vec3 shift = ctrl->TargerPos - Vec3(0, 15, 0);
            EXPECT_GT(glm::dot(shift, c.way), 0.1f) << yaw << " key " << static_cast<int>(c.key);
            // The cross product with the up axis gives the horizontal direction at right angles to
            // the key's, where no movement is allowed.
            EXPECT_NEAR(glm::dot(shift, glm::cross(c.way, Vec3(0, 1, 0))), 0, 1e-4f) << yaw;
            Input::KeyUp(c.key);
            // One frame passes after the release before the target is noted, so the three frames
            // after it show whether the pan has ended.
            Step();
            const Vec3 still = ctrl->TargerPos;
            Step(3);
            EXPECT_EQ(ctrl->TargerPos, still) << "a released key stops the pan";
        }
    }
    // Held for long: stopped by the limits like a drag.
    cam->transform().SetEulerAngles(Vec3(50, 0, 0));
    CameraViewMgr::Instance().Init();
    ctrl = CameraViewMgr::Instance().cameraCtrl.get();
    Place(Vec3(0, 15, 0));
    Input::KeyDown(Key::Right);
    StepSeconds(30);
    Input::KeyUp(Key::Right);
    EXPECT_NEAR(ctrl->TargerPos.x, ctrl->GetxMax(ctrl->GetRate()), 1e-4f);

    // '+' narrows the view a step, '-' widens it back.
    const float wide = cam->fieldOfView;
    Input::KeyDown(Key::Plus);
    // Half a second lets the change of view finish before it is compared. The start is 45°, the
    // wide end of the ordinary zoom, and '-' must land there again.
    StepSeconds(0.5f);
    Input::KeyUp(Key::Plus);
    EXPECT_LT(cam->fieldOfView, wide);
    Input::KeyDown(Key::Minus);
    StepSeconds(0.5f);
    Input::KeyUp(Key::Minus);
    EXPECT_NEAR(cam->fieldOfView, wide, 1e-3f);
}

TEST_F(CameraTest, KeysLeaveAScriptedMoveAlone) {
    ctrl->MoveCameraLook(Vec3(3, 0, -4), 1.0f);
    Input::KeyDown(engine::Key::Left);
    Step();
    // Noted one frame into the move, with the key already down. The next ten frames lie well
    // within the one-second move, so a change of target would come from the key.
    const Vec3 aim = ctrl->TargerPos;
    Step(10);
    EXPECT_EQ(ctrl->TargerPos, aim);
    Input::KeyUp(engine::Key::Left);
}

TEST_F(CameraTest, ASecondFingerStopsTheDrag) {
    Input::TouchDown(0, Vec2(100, 100));
    Down(Vec2(100, 100));
    Input::TouchDown(1, Vec2(400, 400));
    // Sent while two fingers are down, so the drag is held back rather than lost: the target stays
    // put now and moves once a single finger is left.
    Drag(Vec2(300, 300));
    const Vec3 before = ctrl->TargerPos;
    Step();
    EXPECT_EQ(ctrl->TargerPos, before);
    Input::TouchUp(1, Vec2(400, 400));
    Step(2);  // the lifted finger counts in its last frame; then one finger again: the drag applies
    EXPECT_NE(ctrl->TargerPos, before);
}

TEST_F(CameraTest, TwoStillFingersAfterAPinchKeepZoomingInTo30Degrees) {
    Input::TouchDown(1, Vec2(200, 400));
    Input::TouchDown(2, Vec2(300, 400));
    Step();  // the pinch begins: baseline only
    EXPECT_EQ(cam->fieldOfView, 45);
    EXPECT_FALSE(ctrl->IsScale);
    float last = 45;
    for (int i = 0; i < 60; ++i) {
        // No new position is fed to either finger, so both count as still from here on.
        Input::BeginFrame();
        Step();
        EXPECT_LE(cam->fieldOfView, last + 1e-4f);
        EXPECT_GE(cam->fieldOfView, 30 - 1e-4f);
        last = cam->fieldOfView;
    }
    EXPECT_TRUE(ctrl->IsScale);
    EXPECT_NEAR(cam->fieldOfView, 30, 0.2f);
    Input::TouchUp(1, Vec2(200, 400));
    StepSeconds(0.3f);  // the last step's tween lands exactly on the limit
    EXPECT_NEAR(cam->fieldOfView, 30, 1e-4f);
    Input::TouchDown(1, Vec2(200, 400));

    // Lifting a finger and pressing again starts a new baseline; fingers closing zoom out to 45.
    Input::TouchUp(2, Vec2(300, 400));
    Step();
    Input::TouchDown(2, Vec2(400, 400));
    Step();
    // The gap between the fingers shrinks from 200 to 111 pixels, one pixel a frame, which is
    // enough to reach 45°, where the zoom must stop.
    for (int i = 0; i < 90; ++i) {
        Input::TouchMove(2, Vec2(400 - i, 400));
        Step();
    }
    Input::Reset();
    StepSeconds(0.3f);
    EXPECT_NEAR(cam->fieldOfView, 45, 1e-4f);
}

TEST_F(CameraTest, TheFarEdgeOfTheSecondMapOpensTheWideView) {
    int grade = 7, map = 2;
    // The construction model as the camera sees it.
    struct World : ICameraWorld {
        // Pointers rather than copies: the world is moved into CameraWorld, and the case still
        // changes map and grade afterwards through its own variables.
        int* map;
        int* grade;
        int CurFactoryId() const override { return *map; }
        int StationGrade() const override { return *grade; }
    };
    auto world = std::make_unique<World>();
    world->map = &map;
    world->grade = &grade;
    CameraWorld::Bind(std::move(world));
    Place(Vec3(0, 15, 6.0f));  // 0.7 from the z maximum at 45°
    Step();
    EXPECT_TRUE(ctrl->isLookOut);
    StepSeconds(0.5f);
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-3f);

    Input::TouchDown(1, Vec2(200, 400));
    Input::TouchDown(2, Vec2(300, 400));
    StepSeconds(0.5f);
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-3f);  // no pinch in the wide view
    Input::Reset();

    // Having opened at 0.7 from the edge, the view stays open at 3.7 and closes at 5.2, so the
    // camera has to move well away before it shuts.
    Place(Vec3(0, 15, 3.0f));  // 3.7 away: still open
    Step();
    EXPECT_TRUE(ctrl->isLookOut);
    Place(Vec3(0, 15, 1.5f));  // 5.2 away: closes
    Step();
    EXPECT_FALSE(ctrl->isLookOut);
    StepSeconds(0.5f);
    EXPECT_NEAR(cam->fieldOfView, 45, 1e-3f);

    // Below grade 7, or on another map, the edge does nothing and a forced wide view closes.
    grade = 6;
    Place(Vec3(0, 15, 6.5f));
    Step();
    EXPECT_FALSE(ctrl->isLookOut);
    grade = 7;
    map = 1;
    // Forces the wide view directly; the next update checks map and grade again and closes it, as
    // map 1 does not qualify.
    ctrl->LookOut(true);
    Step();
    EXPECT_FALSE(ctrl->isLookOut);
}

TEST_F(CameraTest, SetTargetPosHoldsThereThenEasesBack) {
    // The height of 99 is ignored and the camera keeps its 15. The hold lasts 11 seconds: after 1
    // + 9.8 = 10.8 it still waits, after 11.2 it is released and eases back to where it stood.
    ctrl->SetTargetPos(Vec3(5, 99, 3), 11);
    StepSeconds(1);
    EXPECT_NEAR(Pos().x, 5, 1e-3f);
    EXPECT_NEAR(Pos().y, 15, 1e-3f);
    EXPECT_NEAR(Pos().z, 3, 1e-3f);
    StepSeconds(9.8f);
    EXPECT_TRUE(ctrl->Wait);
    EXPECT_NEAR(Pos().x, 5, 1e-3f);
    StepSeconds(0.4f);
    EXPECT_FALSE(ctrl->Wait);
    StepSeconds(3);
    EXPECT_NEAR(Pos().x, 0, 1e-3f);
    EXPECT_NEAR(Pos().z, 0, 1e-3f);
}

TEST_F(CameraTest, MoveCameraLookGlidesThereAndRunsItsAction) {
    int arrived = 0;
    const Vec3 point(1, 0, 2);
    // The action runs with Wait already cleared, so it may start a further move of its own, as the
    // next case does.
    ctrl->MoveCameraLook(point, 1, [&] {
        ++arrived;
        EXPECT_FALSE(ctrl->Wait);
    });
    EXPECT_TRUE(ctrl->Wait);
    Down(Vec2(0, 0));
    Drag(Vec2(500, 500));  // gestures are ignored meanwhile
    StepSeconds(0.5f);
    EXPECT_EQ(arrived, 0);
    // The finger lifts halfway through the move, so no drag is left over when the camera is free
    // again. The time then reaches 0.5 + 0.6 = 1.1 seconds, past the move's end.
    Up(Vec2(500, 500));
    StepSeconds(0.6f);
    EXPECT_EQ(arrived, 1);
    const Vec3 expected = ctrl->GetCameraMovePos(point);
    EXPECT_NEAR(glm::length(Pos() - expected), 0, 1e-3f);
    // For the point (1, 0, 2) the spot is about (1, 15, -10.59), slightly beyond the z minimum of
    // -10.35 at 45°. Resting there shows that a scripted target is not pulled back into the drag
    // limits.
    StepSeconds(1);
    EXPECT_NEAR(glm::length(Pos() - expected), 0, 1e-3f);  // it stays: that is its target now
}

// The ship run kills its camera move when it is cut short; the camera must come back to the player.
TEST_F(CameraTest, AKilledScriptedMoveGivesTheCameraBack) {
    int arrived = 0;
    engine::Tween first = ctrl->MoveCameraLook(Vec3(1, 0, 2), 1, [&] { ++arrived; });
    // Both moves hold the camera at once, and Wait stays set until the last of them is gone. A
    // killed move does not run its action.
    engine::Tween second = ctrl->MoveCameraLook(Vec3(3, 0, 2), 1);
    StepSeconds(0.3f);
    first.Kill();
    EXPECT_TRUE(ctrl->Wait) << "the other move still holds it";
    second.Kill();
    EXPECT_FALSE(ctrl->Wait);
    EXPECT_EQ(arrived, 0);
    // True means the camera is free for the player; while an object is followed the result is
    // false.
    EXPECT_TRUE(ctrl->UpdateExtend());

    // A completed move still releases before its action, and only once (completion also ends in a kill).
    ctrl->MoveCameraLook(Vec3(1, 0, 2), 0.2f, [&] {
        ++arrived;
        EXPECT_FALSE(ctrl->Wait);
        ctrl->MoveCameraLook(Vec3(2, 0, 2), 0.2f);  // the next move keeps the camera
    });
    // The first move ends at 0.2 s and its action starts the second, which runs until about 0.4.
    // Wait is therefore set at 0.3 and clear at 0.6; a second release by the finished move would
    // clear it too early.
    StepSeconds(0.3f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(ctrl->Wait);
    StepSeconds(0.3f);
    EXPECT_FALSE(ctrl->Wait);

    // Free again: a drag moves the camera.
    Place(Pos());
    const Vec3 before = Pos();
    Down(Vec2(100, 100));
    Drag(Vec2(300, 300));
    StepSeconds(1);
    Up(Vec2(300, 300));
    EXPECT_GT(glm::length(Pos() - before), 0.1f);
}

TEST_F(CameraTest, FollowingAtAFixedDistanceTracksTheObject) {
    engine::GameObject* platform = engine::Scene::Current().CreateObject("Platform");
    platform->transform().SetPosition(Vec3(3, 0, 4));
    // The camera is put 14 back from the object along its own view line; Immediately gets it there
    // within one frame, without easing.
    ctrl->SetFollow(&platform->transform(), Tallow::CameraFollowType::FixedDistance,
                    Tallow::Urgency::Immediately, 14);
    Step();
    const Vec3 fwd = cam->transform().forward();
    EXPECT_NEAR(glm::length(Pos() - (Vec3(3, 0, 4) - fwd * 14.0f)), 0, 1e-4f);
    EXPECT_FALSE(ctrl->UpdateExtend());
    platform->transform().SetPosition(Vec3(3, 5, 4));
    Step();
    EXPECT_NEAR(glm::length(Pos() - (Vec3(3, 5, 4) - fwd * 14.0f)), 0, 1e-4f);

    // The follow's end gives back the standing view, height included, not the follow's close view.
    ctrl->RemoveFollow();
    EXPECT_TRUE(ctrl->UpdateExtend());
    StepSeconds(3);
    EXPECT_NEAR(glm::length(Pos() - Vec3(0, 15, 0)), 0, 0.01f);

    // A followed object that goes away releases the camera.
    ctrl->SetFollow(&platform->transform(), Tallow::CameraFollowType::Normal, Tallow::Urgency::Ease, 0);
    engine::Scene::Current().DestroyImmediate(platform);
    EXPECT_TRUE(ctrl->UpdateExtend());
}

TEST_F(CameraTest, WithoutACameraNothingHappens) {
    engine::Scene::Current().DestroyImmediate(&cam->gameObject());
    // The control still exists although its camera is destroyed; this call and the three updates
    // must get by without it.
    ctrl->ChangeOrthSize(true);
    Step(3);
    SingletonRegistry::ResetAllForTests();
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    CameraViewMgr::Instance().Init();
    CameraViewMgr::Instance().Update();
    // Removed before the checks: the sink writes to a local vector, and a failed ASSERT leaves the
    // function at once.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(CameraViewMgr::Instance().cameraCtrl, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no main camera"), std::string::npos);
}

TEST_F(CameraTest, LookAtCameraProxyTurnsLikeTheCamera) {
    engine::GameObject* label = engine::Scene::Current().CreateObject("Label");
    label->AddComponent<LookAtCameraProxy>();
    engine::Scene::Current().RunUpdate();
    engine::Scene::Current().RunLateUpdate();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(label->transform().rotation(), cam->transform().rotation())), 0.99999f);
    cam->transform().SetEulerAngles(Vec3(30, 40, 0));
    // Only the late update runs after this turn, so that is where the label must take over the
    // camera's rotation.
    engine::Scene::Current().RunLateUpdate();
    EXPECT_GT(std::abs(glm::dot(label->transform().rotation(), cam->transform().rotation())), 0.99999f);
}

TEST_F(CameraTest, TheRegisteredStartUpCallsReachTheRealManagers) {
    SingletonRegistry::ResetAllForTests();
    RegisterFrameworkViewLayer("zh-TW");
    RegisterFrameworkViewLayer("zh-TW");  // twice changes nothing
    engine::GameObject* launch = engine::Scene::Current().CreateObject("Launch");
    LaunchSteps::RunOnCreate(*launch);
    // Registering and running twice must still leave one SoundMgr on the object and one entry in
    // the lists of names checked below.
    LaunchSteps::RunOnCreate(*launch);
    EXPECT_EQ(launch->GetComponents<SoundMgr>().size(), 1u);
    EXPECT_EQ(SoundMgr::Instance(), launch->GetComponent<SoundMgr>());
    EXPECT_NE(launch->transform().Find("musicBg"), nullptr);
    // The language given at registration is applied by this row, so it is checked only after the
    // row has run.
    LaunchSteps::RunStartup(StartupRow::Language);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(LaunchSteps::StartupNames(StartupRow::CameraView),
              std::vector<std::string>{"CameraViewMgr.Init"});
    LaunchSteps::RunStartup(StartupRow::CameraView);
    ASSERT_NE(CameraViewMgr::Instance().cameraCtrl, nullptr);
    EXPECT_EQ(CameraViewMgr::Instance().camera.Get(), cam);
    EXPECT_EQ(LaunchSteps::UpdateNames(), std::vector<std::string>{"CameraViewMgr.Update"});
    LaunchSteps::RunUpdates(FrameSlot::CameraViewMgr, FrameSlot::WorkerMgr);
    // Takes out the registered steps, so they do not reach cases that run later.
    LaunchSteps::Clear();

    RegisterFrameworkViewComponents();
    for (const char* name :
         {"LangProxy", "MainSound", "SoundMgr", "ClickProxy", "PointProxy", "ButtonExtension", "RotateProxy",
          "LookAtCameraProxy", "ShowAniProxy", "DebugTool", "GlobalExceptionHandler", "CrashCallBack"})
        EXPECT_TRUE(engine::ComponentRegistry::Has(name)) << name;
}

}  // namespace

// A null material leaves the current sky in place, whereas SetSkybox(nullptr) clears it. The last
// line relies on that: the render settings are global and would carry the sky into later tests.
TEST(EMathSkyTest, ChangeSkyboxSwapsTheSkyAndIgnoresNone) {
    auto a = std::make_shared<engine::Material>();
    auto b = std::make_shared<engine::Material>();
    engine::RenderSettings::SetSkybox(a);
    Tallow::EMath::ChangeSkybox(nullptr);
    EXPECT_EQ(engine::RenderSettings::skybox(), a);
    Tallow::EMath::ChangeSkybox(b);
    EXPECT_EQ(engine::RenderSettings::skybox(), b);
    engine::RenderSettings::SetSkybox(nullptr);
}
