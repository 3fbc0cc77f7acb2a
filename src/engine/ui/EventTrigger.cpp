#include "engine/ui/EventTrigger.h"

#include "engine/scene/FieldReader.h"

namespace engine::ui {

ListenerKey EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn,
                                      ListenerKey key) {
    Entry* e = FindEntry(type);
    if (!e) {
        triggers.emplace_back();
        e = &triggers.back();
        e->eventID = type;
    }
    return e->callback.AddListener(std::move(fn), key);
}

void EventTrigger::RemoveListener(EventTriggerType type, ListenerKey key) {
    for (Entry& e : triggers)
        if (e.eventID == type) e.callback.RemoveListener(key);
}

EventTrigger::Entry* EventTrigger::FindEntry(EventTriggerType type) {
    for (Entry& e : triggers)
        if (e.eventID == type) return &e;
    return nullptr;
}

// Every pointer event counts as handled, as an empty trigger still catches them (and blocks what lies
// beneath from a drag, for example).
bool EventTrigger::HandlesEvent(EventTriggerType) const { return true; }

void EventTrigger::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    // Copy the events first: a callback may add or remove entries.
    std::vector<UiEvent<PointerEventData&>> due;
    for (const Entry& e : triggers)
        if (e.eventID == type) due.push_back(e.callback);
    for (auto& cb : due) cb.Invoke(data);
}

void EventTrigger::Load(FieldReader& f) {
    // Entries authored in a prefab carry no code; their types are kept so listeners land in them.
    for (const std::string& name : f.Strings("entries")) {
        EventTriggerType t;
        if (ParseEventTriggerType(name, t)) {
            triggers.emplace_back();
            triggers.back().eventID = t;
        } else {
            f.BadValue("entries", "unknown event type '" + name + "'");
        }
    }
}

}  // namespace engine::ui
