/*
 * Extends the touch area's broadcasts by passing input through to an object underneath. A press
 * arms oncePointDown and clears isDrag, a drag sets isDrag, and a release acts only when armed.
 * Each pass casts a new ray at the event's position, so press and release can reach different
 * objects.
 */
#include "framework/proxy/BasePassEventTriggerSend.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Tallow {

using engine::ui::EventTriggerType;
using engine::ui::PointerEventData;

void BasePassEventTriggerSend::OnPointDown(PointerEventData& e) {
    oncePointDown = true;
    isDrag = false;
    OnCtrlDownEvent.Invoke(e);
    PassEvent(e, EventTriggerType::PointerDown);
}

void BasePassEventTriggerSend::OnDrag(PointerEventData& e) {
    OnCtrlDragEvent.Invoke(e);
    isDrag = true;
}

void BasePassEventTriggerSend::OnPointUp(PointerEventData& e) {
    // The press began elsewhere: not ours.
    if (!oncePointDown) return;
    // Cleared before the broadcast, so a further release without a new press is ignored.
    oncePointDown = false;
    OnCtrlUpEvent.Invoke(e);
    PassEvent(e, EventTriggerType::PointerUp);
    // The click follows the release. Press, release gives both; press, drag, release gives only
    // the release.
    if (!isDrag) PassEvent(e, EventTriggerType::PointerClick);
}

bool BasePassEventTriggerSend::PassEvent(PointerEventData& e, EventTriggerType type) {
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::EventSystem::RaycastAll(e.position, hits);
    engine::ui::EventTrigger* trigger = imgCtrl.Get();
    const engine::GameObject* area = trigger ? &trigger->gameObject() : nullptr;
    const engine::GameObject* over = e.pointerCurrentRaycast.gameObject;
    for (const engine::ui::RaycastResult& hit : hits) {
        // Skips the touch area itself, which would otherwise receive its own event again, and the
        // object the pointer's current raycast already names.
        if (!hit.gameObject || hit.gameObject == area || hit.gameObject == over) continue;
        // A copy, so that what the receiver does to the event leaves the touch area's pointer alone.
        PointerEventData passed = e;
        passed.pointerCurrentRaycast = hit;
        passed.pointerEnter = hit.gameObject;
        passed.pointerPress = hit.gameObject;
        passed.rawPointerPress = hit.gameObject;
        engine::ui::EventSystem::Execute(hit.gameObject, type, passed);
        // Only the first remaining hit gets the event, and the result is true whatever Execute()
        // did with it.
        return true;
    }
    return false;
}

}  // namespace Tallow
