/*
 * Turns raw pointer positions into enter, exit, press, drag, click and scroll events on scene
 * objects. A press, move or release casts into the scene at its position and sends events
 * according to the hit and to what the press stored in that pointer's data. The state is
 * process-wide, so feeding works even with no event system enabled; the component itself only
 * supplies the drag threshold. A pointer's entry is made by its first press or move and dropped on
 * release or cancel, except that pointer 0 survives a release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "engine/core/WallClock.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine::ui {
namespace {
// A std::map keeps references to its elements valid while others are inserted, which the feeding
// functions need: they hold a pointer's data while handlers run. The last position starts far
// outside any screen.
struct State {
    std::vector<EventSystem*> systems;
    std::map<int, PointerEventData> pointers;
    EventSystem::WorldRaycaster world;
    Vec2 lastPosition{-1e9f, -1e9f};
    std::vector<RaycastResult> hits;
};
State& S() {
    static State s;
    return s;
}

int Threshold() {
    EventSystem* es = EventSystem::current();
    return es ? es->pixelDragThreshold : 10;
}

RaycastResult FirstHit(Vec2 screen) {
    // The shared buffer keeps its capacity between casts. The front hit is returned by value
    // because the next cast overwrites the buffer.
    auto& hits = S().hits;
    EventSystem::RaycastAll(screen, hits);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool IsAncestorOrSelf(GameObject* a, GameObject* b) {  // a is b or above b
    for (Transform* t = b ? &b->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == a) return true;
    return false;
}

// Exit from the old chain and enter the new one below their common ancestor.
void UpdateEnter(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.Get();
    if (old == target) return;
    GameObject* common = nullptr;
    // Climbs from the old object to the first one that is also on the target's chain. Moving from
    // Panel/A to Panel/B finds Panel, so A exits, B enters and Panel hears nothing. With a null
    // target nothing is common and the whole old chain exits.
    for (Transform* t = old ? &old->transform() : nullptr; t && !common; t = t->parent())
        if (IsAncestorOrSelf(&t->gameObject(), target)) common = &t->gameObject();
    for (Transform* t = old ? &old->transform() : nullptr; t && &t->gameObject() != common; t = t->parent())
        EventSystem::Execute(&t->gameObject(), EventTriggerType::PointerExit, data);
    // Exit handlers still see the old object in the data; enter handlers see the new one.
    data.pointerEnter = target;
    std::vector<GameObject*> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t && &t->gameObject() != common;
         t = t->parent())
        chain.push_back(&t->gameObject());
    // The chain was gathered from the inside out, so going backwards enters parents before their
    // children, the reverse of the exit order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        EventSystem::Execute(*it, EventTriggerType::PointerEnter, data);
}

// Ends a press in the order PointerUp, PointerClick, Drop, EndDrag. The press fields are cleared
// only afterwards, so these handlers can still read them. Without allowClick, both the click and
// the drop are left out, but the pressed object still gets its PointerUp and a running drag its
// EndDrag.
void EndPress(PointerEventData& data, bool allowClick, GameObject* current) {
    GameObject* press = data.pointerPress.Get();
    if (press) EventSystem::Execute(press, EventTriggerType::PointerUp, data);
    GameObject* upHandler = EventSystem::GetEventHandler(current, EventTriggerType::PointerClick);
    // Compares handlers, not raw hits: a press on a button's label and a release on its icon both
    // resolve to the button and click it.
    if (allowClick && press && press == upHandler && data.eligibleForClick)
        EventSystem::Execute(press, EventTriggerType::PointerClick, data);
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        if (allowClick) EventSystem::ExecuteHierarchy(current, EventTriggerType::Drop, data);
        EventSystem::Execute(drag, EventTriggerType::EndDrag, data);
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}
}  // namespace

const char* EventTriggerTypeName(EventTriggerType type) {
    static const char* const names[] = {"PointerEnter",
                                        "PointerExit",
                                        "Drag",
                                        "Drop",
                                        "PointerDown",
                                        "PointerUp",
                                        "PointerClick",
                                        "Select",
                                        "Deselect",
                                        "Scroll",
                                        "Move",
                                        "UpdateSelected",
                                        "InitializePotentialDrag",
                                        "BeginDrag",
                                        "EndDrag",
                                        "Submit",
                                        "Cancel"};
    auto i = static_cast<int>(type);
    // The index is the enumerator's number, so the table must stay in the enum's order.
    return i >= 0 && i < 17 ? names[i] : "?";
}

// Takes a name or its decimal number: "Drag" and "2" give the same type. On failure `out` is left
// as it was.
bool ParseEventTriggerType(const std::string& name, EventTriggerType& out) {
    for (int i = 0; i < 17; ++i)
        if (name == EventTriggerTypeName(static_cast<EventTriggerType>(i)) || name == std::to_string(i)) {
            out = static_cast<EventTriggerType>(i);
            return true;
        }
    return false;
}

EventSystem* EventSystem::current() {
    // The earliest enabled system wins. Disabling removes a system from the list, so enabling it
    // again puts it behind the others.
    for (EventSystem* es : S().systems)
        if (es->IsActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& v = S().systems;
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void EventSystem::OnDisable() {
    auto& v = S().systems;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void EventSystem::Load(FieldReader& f) {
    // With 0, the first move after a press already starts a drag, as no distance is below the
    // threshold.
    pixelDragThreshold = std::max(0, f.Int("pixelDragThreshold", pixelDragThreshold));
    f.Raw("firstSelected");
    f.Raw("sendNavigationEvents");
}

void EventSystem::SetWorldRaycaster(WorldRaycaster fn) { S().world = std::move(fn); }

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    PointerEventData probe;
    probe.position = screen;
    // Copy: a raycaster may enable or disable others while casting.
    std::vector<BaseRaycaster*> casters = BaseRaycaster::All();
    for (BaseRaycaster* r : casters)
        if (r->IsActiveAndEnabled()) r->Raycast(probe, out);
    // Canvases of equal sort order: the one later in the hierarchy is drawn on top.
    std::map<const BaseRaycaster*, std::vector<int>> order;
    // Each raycaster's path is built once before sorting, so the comparator only compares stored
    // vectors instead of walking up the hierarchy for every pair.
    for (const RaycastResult& r : out)
        if (!order.count(r.module)) {
            Canvas* c = r.module ? r.module->canvas() : nullptr;
            order[r.module] = c ? c->HierarchyOrder() : std::vector<int>{};
        }
    // Keys run from strongest to weakest. Paths compare element by element, so {0, 2} ranks above
    // {0, 1, 5}; depth decides only between hits of the same raycaster.
    std::stable_sort(out.begin(), out.end(), [&](const RaycastResult& a, const RaycastResult& b) {
        if (a.worldSpace != b.worldSpace) return !a.worldSpace;  // overlay canvases above the 3D view
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.worldSpace && a.distance != b.distance) return a.distance < b.distance;
        if (a.module != b.module) return order[a.module] > order[b.module];
        return a.depth > b.depth;
    });
    if (S().world) {
        // World hits are added after the sort, so they stay behind all UI hits and keep the order
        // the caster gave them. This index marks where they begin.
        size_t first = out.size();
        S().world(screen, out);
        for (size_t i = first; i < out.size(); ++i) {
            out[i].worldSpace = true;
            out[i].screenPosition = screen;
        }
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    // A negative id asks about the last position fed by any pointer or scroll.
    Vec2 pos = S().lastPosition;
    if (pointerId >= 0) {
        auto it = S().pointers.find(pointerId);
        if (it == S().pointers.end()) return false;
        pos = it->second.position;
    }
    std::vector<RaycastResult> hits;
    RaycastAll(pos, hits);
    // UI hits sort first, so looking at the front one is enough; a front hit without a raycaster
    // does not count as UI.
    return !hits.empty() && hits.front().module != nullptr;
}

PointerEventData* EventSystem::GetPointer(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : &it->second;
}

bool EventSystem::Execute(GameObject* target, EventTriggerType type, PointerEventData& data) {
    if (!target || !target->activeInHierarchy() || target->IsDestroying()) return false;
    std::vector<IPointerHandler*> handlers;
    for (auto& c : target->components()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && h->HandlesEvent(type))
            handlers.push_back(h);
    }
    // Handlers may add or remove components: call from the copy, each only while it is still alive.
    std::vector<std::weak_ptr<void>> alive;
    // The cast goes sideways from the handler interface to the component, which works because each
    // handler was found in the component list.
    for (IPointerHandler* h : handlers) alive.push_back(dynamic_cast<Component*>(h)->LifeToken());
    for (size_t i = 0; i < handlers.size(); ++i)
        if (!alive[i].expired()) handlers[i]->OnPointerEvent(type, data);
    // Tells that handlers were found, even if an earlier one removed a later one before its turn.
    return !handlers.empty();
}

GameObject* EventSystem::GetEventHandler(GameObject* target, EventTriggerType type) {
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        // An unusable object is passed over, but the climb goes on to its parents. The tests match
        // those in Execute, so the object returned is one that would take the event.
        if (!go.activeInHierarchy() || go.IsDestroying()) continue;
        for (auto& c : go.components()) {
            if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
            if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && h->HandlesEvent(type)) return &go;
        }
    }
    return nullptr;
}

GameObject* EventSystem::ExecuteHierarchy(GameObject* target, EventTriggerType type, PointerEventData& data) {
    GameObject* handler = GetEventHandler(target, type);
    if (handler) Execute(handler, type, data);
    return handler;
}

void EventSystem::PointerDown(int pointerId, Vec2 position, int button) {
    // Makes the entry on first contact. An existing one is reused, which is how pointer 0 carries
    // its last press over to the next.
    PointerEventData& data = S().pointers[pointerId];
    if (data.pointerPress || data.pointerDrag) EndPress(data, false, nullptr);  // a lost release
    S().lastPosition = position;
    data.pointerId = pointerId;
    data.delta = position - data.position;
    data.position = position;
    data.pressPosition = position;
    data.button = button;
    data.used = false;
    data.dragging = false;
    data.eligibleForClick = true;
    data.useDragThreshold = true;
    RaycastResult hit = FirstHit(position);
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = hit;
    UpdateEnter(data, hit.gameObject);
    GameObject* press = ExecuteHierarchy(hit.gameObject, EventTriggerType::PointerDown, data);
    // With no PointerDown handler above the hit, the nearest click handler becomes the pressed
    // object without getting a down event, so objects that handle only clicks can still be
    // clicked.
    if (!press) press = GetEventHandler(hit.gameObject, EventTriggerType::PointerClick);
    double now = WallClock::NowSecondsF();
    if (press && press == data.lastPress.Get() && now - data.clickTime < 0.3)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = static_cast<float>(now);
    data.pointerPress = press;
    // EndPress leaves this field alone, unlike pointerPress, so the next press can be compared
    // with this one.
    data.lastPress = press;
    data.rawPointerPress = hit.gameObject;
    data.pointerDrag = GetEventHandler(hit.gameObject, EventTriggerType::Drag);
    // Sent before any movement. A handler that clears useDragThreshold here makes the first move
    // start the drag; the flag is set again at each press.
    if (GameObject* drag = data.pointerDrag.Get())
        Execute(drag, EventTriggerType::InitializePotentialDrag, data);
}

void EventSystem::PointerMove(int pointerId, Vec2 position) {
    PointerEventData& data = S().pointers[pointerId];
    data.pointerId = pointerId;
    // Must come before the position is overwritten, or the delta would be zero.
    data.delta = position - data.position;
    data.position = position;
    S().lastPosition = position;
    RaycastResult hit = FirstHit(position);
    data.pointerCurrentRaycast = hit;
    UpdateEnter(data, hit.gameObject);
    GameObject* drag = data.pointerDrag.Get();
    // Without a drag handler from the press, a move only updates the hover state.
    if (!drag) return;
    if (!data.dragging) {
        float moved = glm::length(position - data.pressPosition);
        // Measured from the press, not from the previous move: with a threshold of 10, moves to 6
        // and then 12 pixels away start the drag on the second. Exactly 10 is enough.
        if (data.useDragThreshold && moved < static_cast<float>(Threshold())) return;
        Execute(drag, EventTriggerType::BeginDrag, data);
        data.dragging = true;
        // A pressed object that is also the drag object stays pressed, and can still be clicked if
        // released over itself.
        if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
            Execute(press, EventTriggerType::PointerUp, data);
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // Checked again because the handlers just called may have ended the drag or destroyed its
    // object. The move that starts a drag also sends its first Drag.
    if (data.dragging && data.pointerDrag) Execute(data.pointerDrag.Get(), EventTriggerType::Drag, data);
}

void EventSystem::PointerUp(int pointerId, Vec2 position) {
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end()) return;
    // A release away from the last known place moved there first: a flick drags (and so loses the click
    // of a press on another object) instead of clicking where it ended.
    if (it->second.position != position) {
        PointerMove(pointerId, position);
        // Handlers run by the move may have cancelled or reset this pointer, so the old iterator
        // cannot be relied on.
        it = S().pointers.find(pointerId);
        if (it == S().pointers.end()) return;
    }
    PointerEventData& data = it->second;
    data.delta = position - data.position;
    data.position = position;
    S().lastPosition = position;
    RaycastResult hit = FirstHit(position);
    data.pointerCurrentRaycast = hit;
    // Runs before the hover update, so click and drop handlers still find the current enter chain
    // in the data.
    EndPress(data, true, hit.gameObject);
    // A lifted finger is over nothing; the mouse stays where it is.
    if (pointerId != 0) {
        UpdateEnter(data, nullptr);
        S().pointers.erase(pointerId);
    } else {
        UpdateEnter(data, hit.gameObject);
    }
}

void EventSystem::FeedTouch(int pointerId, Vec2 position, int phase) {
    switch (phase) {
        case 0: PointerDown(pointerId, position); break;
        case 1: PointerMove(pointerId, position); break;
        case 3: PointerUp(pointerId, position); break;
        case 4: PointerCancel(pointerId); break;
        // A resting finger keeps its press and drag state unchanged.
        default: break;
    }
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end()) return;
    EndPress(it->second, false, nullptr);
    UpdateEnter(it->second, nullptr);
    // Pointer 0 loses its entry here too; its next press or move makes a new one.
    S().pointers.erase(it);
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
    S().lastPosition = position;
    // Temporary data under id -1 keeps scrolling from disturbing the press, drag or hover state of
    // a tracked pointer.
    PointerEventData data;
    data.pointerId = -1;
    data.position = position;
    data.scrollDelta = delta;
    RaycastResult hit = FirstHit(position);
    data.pointerCurrentRaycast = hit;
    ExecuteHierarchy(hit.gameObject, EventTriggerType::Scroll, data);
}

void EventSystem::ResetPointers() {
    // No release, exit or end-drag events are sent; PointerCancel is the way to end a pointer with
    // them.
    S().pointers.clear();
    S().lastPosition = Vec2(-1e9f);
}

}  // namespace engine::ui
