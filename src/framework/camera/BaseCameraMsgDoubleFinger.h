#pragma once
// BaseCameraMsgDoubleFinger: the gesture and movement logic of the game camera, for a perspective or an
// orthographic camera. One finger drags the camera over the ground (the station follows the finger), two
// fingers pinch to zoom, and the camera eases towards its target inside a rectangle that depends on the
// zoom. Scripted moves and following an object take the camera over for a while.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/proxy/BaseEventTriggerGet.h"

namespace Tallow {

enum class CameraFollowType : int32_t { None = 0, Normal = 1, FixedDistance = 2 };
enum class Urgency : int32_t { None = 0, Immediately = 1, Ease = 2 };

class BaseCameraMsgDoubleFinger {
public:
    explicit BaseCameraMsgDoubleFinger(engine::Camera* camera);
    virtual ~BaseCameraMsgDoubleFinger();
    BaseCameraMsgDoubleFinger(const BaseCameraMsgDoubleFinger&) = delete;
    BaseCameraMsgDoubleFinger& operator=(const BaseCameraMsgDoubleFinger&) = delete;

    engine::Vec2 windowScale{750, 1334};
    float CAMERA_MAX_ORTHSIZE = 16, CAMERA_MIN_ORTHSIZE = 10;
    float CAMERA_MAX_VIEW = 39, CAMERA_MIN_VIEW = 39;
    float CAMERA_ORTHSIZE_SPEED = 2.5f;
    float CAMERA_CHANGE_TIME = 0.25f;
    float CAMERA_MOVE_SPEED = 5;
    engine::Vec3 MouseDrag{0, 0, 0};
    engine::Vec3 MouseEnter{0, 0, 0};
    engine::Vec3 EnterPos{0, 0, 0};
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Transform> transCamera;
    float xMinLow = -21, xMaxLow = 17, zMinLow = -66, zMaxLow = 8.5f;
    float xMinHigh = -20, xMaxHigh = 13, zMinHigh = -66, zMaxHigh = 7;
    bool canScale = true;
    bool isDrag = false;
    bool isOrthographic = false;
    bool IsScale = false;
    engine::Vec3 InitPos{0, 0, 0};
    engine::Vec3 TargerPos{0, 0, 0};
    engine::Quat newRotation{1, 0, 0, 0};
    std::unique_ptr<BaseEventTriggerGet> baseEventTriggerGet;
    engine::Touch lastTouch1, lastTouch2;
    // A scripted move or hold runs: no gestures, no following, no easing.
    bool Wait = false;
    engine::Ref<engine::Transform> transFollow;
    CameraFollowType cameraFollowType = CameraFollowType::None;
    Urgency urgency = Urgency::None;
    float followDistance = 0;

    virtual void OnCtrlDown(engine::ui::PointerEventData& e);
    virtual void OnCtrlDrag(engine::ui::PointerEventData& e);
    virtual void OnCtrlUp(engine::ui::PointerEventData& e);

    // Follows the followed object; true only when nothing is followed and no scripted move runs.
    virtual bool UpdateExtend();
    // Pinch, drag, keys, then easing towards TargerPos.
    virtual void Update();

    // A pinch step; false with fewer than two touches or when a touch just began or ended.
    bool ScaleViewMobile();
    // Widens (add) or narrows the view by one step, tweened.
    void ChangeOrthSize(bool add);
    void MoveView();
    // Arrow keys / WASD pan, '+' and '-' zoom a step (on the desktop).
    void KeyboardView();
    // Key panning speed: view heights a second.
    static constexpr float kKeyPanSpeed = 1.0f;
    // How far the view is zoomed out, 0 (in) … 1 (out); not clamped.
    float GetRate() const;
    float GetxMin(float rate) const { return Limit(xMinLow, xMinHigh, rate); }
    float GetxMax(float rate) const { return Limit(xMaxLow, xMaxHigh, rate); }
    float GetzMin(float rate) const { return Limit(zMinLow, zMinHigh, rate); }
    float GetzMax(float rate) const { return Limit(zMaxLow, zMaxHigh, rate); }

    // From a point at height y to the camera position, at the camera's height, that looks through it.
    engine::Vec3 GetCameraLookYPos(float y) const;
    engine::Vec3 GetCameraMovePos(const engine::Vec3& point) const {
        return point + GetCameraLookYPos(point.y);
    }
    // Glides to look at `point` in `time` seconds; `action` runs when it arrives.
    engine::Tween MoveCameraLook(const engine::Vec3& point, float time, std::function<void()> action = {});
    void SetFollow(engine::Transform* trans, CameraFollowType type, Urgency urg, float distance);
    // Ends a follow; the camera eases back to its standing view (InitPos).
    void RemoveFollow();

    engine::Vec3 CameraPosition() const;
    void SetCameraPosition(const engine::Vec3& p);
    // The current field of view (perspective) or size (orthographic).
    float ViewValue() const;

protected:
    // A zoom tween of the field of view (or size) to `value`; the previous one stops.
    void TweenView(float value, float duration);
    // The easing step of Update.
    void EaseToTarget();
    // Clamped into the rectangle of the current zoom, at the camera's height.
    engine::Vec3 ClampToLimits(float x, float z) const;
    // Scripted holds: Wait is set while any runs.
    void BeginHold();
    void EndHold();
    // Begins a hold and returns its release, which gives the hold back once however often it is called:
    // a tween's completion and its kill both call it.
    std::function<void()> HoldUntilReleased();
    // Expires with this object, so that tweens and delays running on it stop with it.
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    static float Limit(float low, float high, float rate);

    engine::Tween viewTween_;
    int holds_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Tallow
