/*
 * Moves and zooms a camera over the ground from drags, pinches and keys, and lets scripts take it
 * over. The pointer callbacks only record points; Update turns them into the wanted position
 * TargerPos, held within limits that depend on the zoom, and then eases the camera towards it.
 * Zoom changes run as a tween on the camera's field of view or orthographic size. UpdateExtend
 * follows a transform instead, and MoveCameraLook tweens to a point. Scripted moves take counted
 * holds, and while one is open Wait stops keyboard control and following.
 */
#include "framework/camera/BaseCameraMsgDoubleFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTime.h"
#include "engine/core/Motion.h"
#include "engine/platform/Screen.h"

namespace Tallow {
namespace {
// Safe when lo > hi (badly authored limits): the lower bound wins.
float ClampF(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
// Easing covers a fraction of the distance each time, so arrival is judged with a small tolerance
// rather than by equality.
bool Same(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-5f; }
bool Fresh(const engine::Touch& t) {
    return t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Canceled ||
           t.phase == engine::TouchPhase::Ended;
}
}  // namespace

BaseCameraMsgDoubleFinger::BaseCameraMsgDoubleFinger(engine::Camera* cam) : camera(cam) {
    if (cam) {
        transCamera = &cam->transform();
        isOrthographic = cam->orthographic;
        InitPos = TargerPos = transCamera->position();
        // Only the yaw is kept, so that drags and keys move the camera level with the ground
        // however far it is tilted down.
        newRotation = engine::QuatFromEuler(engine::Vec3(0, transCamera->eulerAngles().y, 0));
    }
    baseEventTriggerGet = std::make_unique<BaseEventTriggerGet>();
    baseEventTriggerGet->OnOnCtrlDownCallBack = [this](engine::ui::PointerEventData& e) { OnCtrlDown(e); };
    baseEventTriggerGet->OnCtrlUpCallBack = [this](engine::ui::PointerEventData& e) { OnCtrlUp(e); };
    baseEventTriggerGet->OnOnCtrlDragCallBack = [this](engine::ui::PointerEventData& e) { OnCtrlDrag(e); };
}

// Only the zoom tween is kept in a member. Tweens from MoveCameraLook, whose callbacks use this
// object, are tied to it by their link alone.
BaseCameraMsgDoubleFinger::~BaseCameraMsgDoubleFinger() { viewTween_.Kill(); }

engine::Vec3 BaseCameraMsgDoubleFinger::CameraPosition() const {
    engine::Transform* t = transCamera.Get();
    return t ? t->position() : engine::Vec3(0);
}

void BaseCameraMsgDoubleFinger::SetCameraPosition(const engine::Vec3& p) {
    if (engine::Transform* t = transCamera.Get()) t->SetPosition(p);
}

float BaseCameraMsgDoubleFinger::ViewValue() const {
    engine::Camera* cam = camera.Get();
    if (!cam) return 0;
    return isOrthographic ? cam->orthographicSize : cam->fieldOfView;
}

void BaseCameraMsgDoubleFinger::OnCtrlDown(engine::ui::PointerEventData& e) {
    // A drag is measured from this moment: EnterPos is the camera's place at the press, MouseDrag
    // the pointer's. MouseEnter then holds the pointer's latest place.
    EnterPos = CameraPosition();
    MouseDrag = engine::Vec3(e.position.x, e.position.y, 0);
}

void BaseCameraMsgDoubleFinger::OnCtrlDrag(engine::ui::PointerEventData& e) {
    MouseEnter = engine::Vec3(e.position.x, e.position.y, 0);
    isDrag = true;
}

void BaseCameraMsgDoubleFinger::OnCtrlUp(engine::ui::PointerEventData&) { isDrag = false; }

// Blends from low to high, with the rate held to 0..1: low 10, high 20 and rate 0.25 give 12.5.
// NaN is replaced first because std::clamp would let it through.
float BaseCameraMsgDoubleFinger::Limit(float low, float high, float rate) {
    if (low == high) return low;
    if (std::isnan(rate)) rate = 0;
    return low + std::clamp(rate, 0.0f, 1.0f) * (high - low);
}

// Where the zoom stands between its bounds: 0 at the smallest view, 1 at the largest. With bounds
// 20 and 60, a view of 30 gives 0.25.
float BaseCameraMsgDoubleFinger::GetRate() const {
    const float min = isOrthographic ? CAMERA_MIN_ORTHSIZE : CAMERA_MIN_VIEW;
    const float max = isOrthographic ? CAMERA_MAX_ORTHSIZE : CAMERA_MAX_VIEW;
    // A fixed zoom (equal bounds) is fully zoomed in, not a division by zero.
    if (max == min) return 0;
    return (ViewValue() - min) / (max - min);
}

engine::Vec3 BaseCameraMsgDoubleFinger::ClampToLimits(float x, float z) const {
    const float rate = GetRate();
    // The height is taken from the camera as it is, so panning never changes it.
    return engine::Vec3(ClampF(x, GetxMin(rate), GetxMax(rate)), CameraPosition().y,
                        ClampF(z, GetzMin(rate), GetzMax(rate)));
}

bool BaseCameraMsgDoubleFinger::ScaleViewMobile() {
    if (engine::Input::touchCount() < 2) return false;
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    // A finger that has just landed or is leaving sets a new baseline instead of zooming. The
    // baseline then stays put while the fingers move, so each frame compares with the start of the
    // pinch.
    if (Fresh(t0) || Fresh(t1)) {
        lastTouch1 = t0;
        lastTouch2 = t1;
        return false;
    }
    const float startSpread = glm::length(lastTouch1.position - lastTouch2.position);
    const float spread = glm::length(t0.position - t1.position);
    // Fingers closer than at the start widen the view: a spread of 300 that is now 200 gives 100 >
    // 0, which zooms out.
    ChangeOrthSize(startSpread - spread > 0);
    return true;
}

void BaseCameraMsgDoubleFinger::ChangeOrthSize(bool add) {
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    const float d = add ? 1.0f : -1.0f;
    // The step is added to the current value, not to the running tween's goal. Calls on successive
    // frames therefore keep the goal at most one step ahead, and the zoom stops soon after the
    // pinch does.
    const float value = isOrthographic ? ClampF(cam->orthographicSize + d * CAMERA_ORTHSIZE_SPEED,
                                                CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE)
                                       : ClampF(cam->fieldOfView + d * CAMERA_ORTHSIZE_SPEED, CAMERA_MIN_VIEW,
                                                CAMERA_MAX_VIEW);
    TweenView(value, CAMERA_CHANGE_TIME);
}

void BaseCameraMsgDoubleFinger::TweenView(float value, float duration) {
    // Two zoom tweens would write the same camera value against each other, so the old one ends
    // first.
    viewTween_.Kill();
    engine::Ref<engine::Camera> cam = camera;
    const bool ortho = isOrthographic;
    viewTween_ = engine::Tween::To<float>(
                     [cam, ortho] {
                         if (!cam) return 0.0f;
                         return ortho ? cam->orthographicSize : cam->fieldOfView;
                     },
                     [cam, ortho](const float& v) {
                         if (!cam) return;
                         (ortho ? cam->orthographicSize : cam->fieldOfView) = v;
                     },
                     value, engine::Motion::Decorative(duration))
                     .SetLink(LifeToken());
}

void BaseCameraMsgDoubleFinger::MoveView() {
    engine::Camera* cam = camera.Get();
    if (!cam || !transCamera) return;
    const engine::Vec3 pos = CameraPosition();
    if (isDrag) {
        // With a second finger down the drag leaves the target alone, so a pinch does not pan as
        // well.
        if (engine::Input::touchCount() > 1) return;
        // Half the height of the view in world units, for a perspective camera at a distance equal
        // to its height: 60 degrees at height 10 gives about 5.8.
        const float h =
            isOrthographic ? cam->orthographicSize : std::tan(glm::radians(cam->fieldOfView / 2)) * pos.y;
        const engine::Vec3 delta = MouseDrag - MouseEnter;
        const float screenH = static_cast<float>(engine::Screen::height());
        if (screenH > 0) {
            const float aspect = windowScale.y / windowScale.x;
            // The camera moves against the finger, so the ground seems to follow it. With h = 5
            // and a screen 1000 pixels high, a drag of 100 pixels to the left moves the target 2 *
            // 5 * 100 / 1000 = 1 unit to the camera's right.
            engine::Vec3 v(2 * h * delta.x / screenH, 0, h * delta.y * aspect * aspect / screenH);
            v = newRotation * v;
            // Counted from the position at the press, so the offset is not added again each frame
            // and the easing's lag does not matter.
            TargerPos = ClampToLimits(EnterPos.x + v.x, EnterPos.z + v.z);
        }
    }
    // Zooming shifts the limits, so the present position is clamped anew.
    if (IsScale) TargerPos = ClampToLimits(pos.x, pos.z);
}

void BaseCameraMsgDoubleFinger::KeyboardView() {
    using engine::Input;
    using engine::Key;
    engine::Camera* cam = camera.Get();
    // Scripted moves and following keep the camera; a finger on the ground has it.
    if (!cam || Wait || transFollow || isDrag) return;
    if (canScale && Input::GetKeyDown(Key::Plus)) ChangeOrthSize(false);
    if (canScale && Input::GetKeyDown(Key::Minus)) ChangeOrthSize(true);
    // Opposite keys cancel out, leaving -1, 0 or 1.
    const float x = static_cast<float>((Input::GetKey(Key::Right) || Input::GetKey(Key::D)) -
                                       (Input::GetKey(Key::Left) || Input::GetKey(Key::A)));
    const float z = static_cast<float>((Input::GetKey(Key::Up) || Input::GetKey(Key::W)) -
                                       (Input::GetKey(Key::Down) || Input::GetKey(Key::S)));
    if (x == 0 && z == 0) return;
    // The ground seen, about a screen's height in two seconds, whatever the zoom.
    const float h = isOrthographic ? cam->orthographicSize
                                   : std::tan(glm::radians(cam->fieldOfView / 2)) * CameraPosition().y;
    const engine::Vec3 step =
        newRotation * engine::Vec3(x, 0, z) * (h * kKeyPanSpeed * engine::FrameTime::Delta());
    // Builds on the target, not on the camera that trails behind it. The clamp keeps the target
    // from running on past the edge while a key is held.
    TargerPos = ClampToLimits(TargerPos.x + step.x, TargerPos.z + step.z);
}

void BaseCameraMsgDoubleFinger::EaseToTarget() {
    const engine::Vec3 pos = CameraPosition();
    if (Same(pos, TargerPos)) return;
    // The cap at 1 keeps a long frame from overshooting. Speed 5 and a frame of 0.1 s give 0.5,
    // half the remaining way.
    const float k = std::clamp(CAMERA_MOVE_SPEED * engine::FrameTime::Delta(), 0.0f, 1.0f);
    SetCameraPosition(pos + (TargerPos - pos) * k);
}

void BaseCameraMsgDoubleFinger::Update() {
    // Comes first because MoveView reads IsScale; the easing comes last so that it uses this
    // frame's target.
    IsScale = canScale && ScaleViewMobile();
    MoveView();
    KeyboardView();
    EaseToTarget();
}

// Returns true only when there is neither a hold nor a transform to follow.
bool BaseCameraMsgDoubleFinger::UpdateExtend() {
    if (Wait) return false;
    engine::Transform* follow = transFollow.Get();
    if (!follow) return true;
    const engine::Vec3 followed = follow->position();
    engine::Vec3 aim(0);
    switch (urgency) {
        case Urgency::Ease: aim = followed + GetCameraLookYPos(followed.y); break;
        case Urgency::Immediately: {
            engine::Transform* t = transCamera.Get();
            aim = followed - (t ? t->forward() : engine::Vec3(0, 0, 1)) * followDistance;
            break;
        }
        case Urgency::None: break;
    }
    const engine::Vec3 pos = CameraPosition();
    if (Same(pos, aim)) return false;
    switch (cameraFollowType) {
        case CameraFollowType::FixedDistance: SetCameraPosition(aim); break;
        case CameraFollowType::Normal: {
            const float k = std::clamp(CAMERA_MOVE_SPEED * engine::FrameTime::Delta(), 0.0f, 1.0f);
            SetCameraPosition(pos + (aim - pos) * k);
            break;
        }
        case CameraFollowType::None: break;
    }
    return false;
}

// The offset from the point looked at, at height y, to the camera. For a camera at height 10, y =
// 0 and forward (0, -0.8, 0.6) it is (0, 10, -7.5). Adding it to another point at height y gives
// the place from which the camera, at its present height and angle, looks at that point.
engine::Vec3 BaseCameraMsgDoubleFinger::GetCameraLookYPos(float y) const {
    engine::Transform* t = transCamera.Get();
    if (!t) return engine::Vec3(0);
    const engine::Vec3 f = t->forward();
    // A level camera looks through no ground point; stay where it is.
    if (std::abs(f.y) < 1e-6f) return engine::Vec3(0);
    return f * (t->position().y - y) / f.y;
}

// Holds are counted, so when two scripted moves overlap the camera is given back only after both
// have ended.
void BaseCameraMsgDoubleFinger::BeginHold() {
    ++holds_;
    Wait = true;
}

void BaseCameraMsgDoubleFinger::EndHold() {
    if (holds_ > 0) --holds_;
    Wait = holds_ > 0;
}

std::function<void()> BaseCameraMsgDoubleFinger::HoldUntilReleased() {
    BeginHold();
    // The flag is shared by all copies of the returned function, so one hold is released once
    // however many copies run. MoveCameraLook hands copies to both completion and kill, and a
    // second release could otherwise end another move's hold.
    auto held = std::make_shared<bool>(true);
    return [this, held] {
        if (!*held) return;
        *held = false;
        EndHold();
    };
}

engine::Tween BaseCameraMsgDoubleFinger::MoveCameraLook(const engine::Vec3& point, float time,
                                                        std::function<void()> action) {
    // The target is set to the destination as well, so that EaseToTarget does not pull the camera
    // back after the move.
    TargerPos = point + GetCameraLookYPos(point.y);
    auto release = HoldUntilReleased();
    engine::Ref<engine::Transform> t = transCamera;
    return engine::Tween::To<engine::Vec3>([t] { return t ? t->position() : engine::Vec3(0); },
                                           [t](const engine::Vec3& p) {
                                               if (t) t->SetPosition(p);
                                           },
                                           TargerPos, time)
        .OnComplete([release, action = std::move(action)] {
            // Released before the action so that an action starting the next move keeps the camera.
            release();
            if (action) action();
        })
        // A move cut short (the ship run kills its camera move) gives the camera back as well.
        .OnKill(release)
        .SetLink(LifeToken());
}

void BaseCameraMsgDoubleFinger::SetFollow(engine::Transform* trans, CameraFollowType type, Urgency urg,
                                          float distance) {
    transFollow = trans;
    cameraFollowType = type;
    urgency = urg;
    followDistance = distance;
}

void BaseCameraMsgDoubleFinger::RemoveFollow() {
    cameraFollowType = CameraFollowType::None;
    urgency = Urgency::None;
    // Back to the standing view a fresh start shows. Aiming at the followed point instead would keep the
    // follow's close height for good: drags keep the height and zoom only turns the field of view.
    if (transFollow) TargerPos = InitPos;
    // Must follow the test above, which needs the reference still set. A call with nothing
    // followed leaves the target as it is.
    transFollow.Reset();
}

}  // namespace Tallow
