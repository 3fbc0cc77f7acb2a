#pragma once
// Pointer events: what a press, drag, release, click or scroll carries, the ray-cast hit it is about, and
// the interface a component implements to receive them.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class BaseRaycaster;

enum class EventTriggerType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    Drag = 2,
    Drop = 3,
    PointerDown = 4,
    PointerUp = 5,
    PointerClick = 6,
    Select = 7,
    Deselect = 8,
    Scroll = 9,
    Move = 10,
    UpdateSelected = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

const char* EventTriggerTypeName(EventTriggerType type);
// From the name ("PointerClick") or its number; false when unknown.
bool ParseEventTriggerType(const std::string& name, EventTriggerType& out);

struct RaycastResult {
    GameObject* gameObject = nullptr;  // null: nothing hit
    BaseRaycaster* module = nullptr;   // null for world hits from the fall-through caster
    float distance = 0;
    Vec2 screenPosition{0};
    Vec3 worldPosition{0};
    int depth = 0;            // draw order inside its canvas
    int sortingOrder = 0;     // of its canvas
    bool worldSpace = false;  // a world-space canvas or a world object
    int index = 0;
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};  // screen pixels, bottom-left origin
    Vec2 delta{0};     // since the last event of this pointer
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};  // wheel: y > 0 away from the player
    int button = 0;       // 0 left, 1 right, 2 middle
    int clickCount = 0;
    float clickTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;                // a handler consumed it
    Ref<GameObject> pointerEnter;     // what the pointer is over
    Ref<GameObject> pointerPress;     // what received the press (null once a drag took it away)
    Ref<GameObject> rawPointerPress;  // what the press hit, handler or not
    Ref<GameObject> pointerDrag;      // what receives the drag
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// Implemented by components that take pointer events. The event system delivers to the first object up
// the hierarchy from the hit that has an enabled component handling the event, and to every such
// component on it.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual bool HandlesEvent(EventTriggerType type) const = 0;
    virtual void OnPointerEvent(EventTriggerType type, PointerEventData& data) = 0;
};

}  // namespace engine::ui
