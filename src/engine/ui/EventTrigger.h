#pragma once
// EventTrigger: per event type, entries of callbacks that run when the object receives that pointer
// event (press, release, click, enter, exit, drag phases, scroll, ...).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class EventTrigger : public Component, public IPointerHandler {
public:
    std::string TypeName() const override { return "EventTrigger"; }
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds to the first entry for `type`, or appends a new entry holding it.
    ListenerKey AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn,
                            ListenerKey key = {});
    // Removes the listener from every entry for `type`.
    void RemoveListener(EventTriggerType type, ListenerKey key);
    Entry* FindEntry(EventTriggerType type);

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void Load(FieldReader& fields) override;
};

}  // namespace engine::ui
