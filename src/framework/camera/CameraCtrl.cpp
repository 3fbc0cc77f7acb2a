/*
 * Sets the station's zoom and drag limits and adds a wide view to the base camera's frame step.
 * Update first decides whether the wide view opens or closes, then moves the camera: the whole
 * base Update while it is closed, only panning and easing while it is open. SetTargetPos glides to
 * a point under the base class's hold.
 */
#include "framework/camera/CameraCtrl.h"

#include <cmath>

#include "engine/core/Motion.h"
#include "framework/camera/CameraWorld.h"

CameraCtrl::CameraCtrl(engine::Camera* cam) : BaseCameraMsgDoubleFinger(cam) {
    CAMERA_MAX_VIEW = 45;
    CAMERA_MIN_VIEW = 30;
    xMinLow = -18;
    xMinHigh = -17.6f;
    xMaxLow = 10.3f;
    xMaxHigh = 10.3f;
    zMinLow = -12.6f;
    zMinHigh = -10.35f;
    zMaxLow = 10.8f;
    zMaxHigh = 6.7f;
}

void CameraCtrl::LookOut(bool value) {
    if (value == isLookOut) return;
    isLookOut = value;
    if (value) {
        TweenView(OutLookFieldOfView, CAMERA_CHANGE_TIME);
        IsScale = false;
    } else {
        TweenView(CAMERA_MAX_VIEW, CAMERA_CHANGE_TIME);
    }
}

void CameraCtrl::Update() {
    const ICameraWorld& world = CameraWorld::Get();
    if (world.CurFactoryId() == kLookOutFactoryId && world.StationGrade() >= kLookOutMinGrade) {
        // Two thresholds stop the view from flipping back and forth: at distance 1 or less it
        // opens, at 5 or more it closes, and at 3 it stays as it is.
        const float d = std::abs(CameraPosition().z - GetzMax(GetRate()));
        if (d <= MinTolerance && !isLookOut) {
            LookOut(true);
        } else if (d >= MaxTolerance && isLookOut) {
            LookOut(false);
        }
    } else if (isLookOut) {
        LookOut(false);
    }
    if (!isLookOut) {
        BaseCameraMsgDoubleFinger::Update();
    } else {
        MoveView();
        KeyboardView();
        EaseToTarget();
    }
}

void CameraCtrl::SetTargetPos(const engine::Vec3& point, float waitTime) {
    auto release = HoldUntilReleased();
    engine::Ref<engine::Transform> t = transCamera;
    const engine::Vec3 to(point.x, CameraPosition().y, point.z);
    engine::Tween::To<engine::Vec3>([t] { return t ? t->position() : engine::Vec3(0); },
                                    [t](const engine::Vec3& p) {
                                        if (t) t->SetPosition(p);
                                    },
                                    to, engine::Motion::Decorative(0.5f))
        .SetLink(LifeToken());
    // Completion and kill both release the hold; without the second, a killed delay would leave
    // Wait set.
    engine::Tween::DelayedCall(waitTime, release).OnKill(release).SetLink(LifeToken());
}
