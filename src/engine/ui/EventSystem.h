#pragma once
// EventSystem: routes pointer input to the UI and, where no UI is hit, to world objects. Each pointer
// (mouse = 0, touches by finger id) is tracked from press to release: the press goes to the topmost hit,
// moves past the drag threshold start a drag on the first drag handler above the hit (a press on another
// object is then released and loses its click), the release goes to the pressed object, and a click
// follows when the release is over the pressed object. Enter / exit follow the pointer.
//
// The window layer feeds it: PointerDown / PointerMove / PointerUp / Scroll with screen pixels, origin at
// the bottom-left. The canvases must have been updated (UpdateCanvases) for hits to be found.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    std::string TypeName() const override { return "EventSystem"; }
    // The enabled event system; pointer input fed while there is none goes to a process-wide default.
    static EventSystem* current();

    // Pixels a pointer must move from its press before a drag starts.
    int pixelDragThreshold = 10;

    // World ray casts under the UI: appends hits nearest first (the physics layer plugs this in).
    using WorldRaycaster = std::function<void(Vec2 screen, std::vector<RaycastResult>& hits)>;
    static void SetWorldRaycaster(WorldRaycaster fn);

    // --- Feeding ---
    static void PointerDown(int pointerId, Vec2 position, int button = 0);
    static void PointerMove(int pointerId, Vec2 position);
    static void PointerUp(int pointerId, Vec2 position);
    // One touch in Input's terms: phase 0 began, 1 moved, 2 stationary (ignored), 3 ended, 4 cancelled.
    static void FeedTouch(int pointerId, Vec2 position, int phase);
    // Cancels a pointer (focus lost): release without click, drag ended.
    static void PointerCancel(int pointerId);
    static void Scroll(Vec2 position, Vec2 delta);
    // Forgets every pointer (tests, scene changes).
    static void ResetPointers();

    // --- Queries ---
    // Every hit under a screen point, topmost first: UI of overlay canvases by sort order then draw order,
    // then world-space canvases, then world objects from the world ray caster.
    static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
    // True when the pointer is over a UI object that takes raycasts.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // Whether a pointer is pressed now, and its data (null when it is not tracked).
    static PointerEventData* GetPointer(int pointerId);

    // Sends `type` to the first object from `target` upward with a handler; returns it (or null).
    static GameObject* ExecuteHierarchy(GameObject* target, EventTriggerType type, PointerEventData& data);
    // Sends `type` to `target` alone; false when nothing on it handles the event.
    static bool Execute(GameObject* target, EventTriggerType type, PointerEventData& data);
    // The object that would receive `type` from `target` upward.
    static GameObject* GetEventHandler(GameObject* target, EventTriggerType type);

    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
