/*
 * Adds a click entry to the object's event trigger, creating the trigger if needed, and forwards
 * clicks to ClickEvent when one is set.
 */
#include "framework/proxy/ClickProxy.h"

#include "engine/scene/GameObject.h"
#include "framework/util/Util.h"

using engine::ui::EventTriggerType;

void ClickProxy::Awake() {
    eventTrigger = Util::AddMissingComponent<engine::ui::EventTrigger>(&gameObject());
    engine::ui::EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerClick;
    entry.callback.AddListener([this](engine::ui::PointerEventData&) { Invoke(); }, {this, 0});
    eventTrigger->triggers.push_back(std::move(entry));
}

void ClickProxy::OnDestroy() {
    // The listener captures this component, so it is removed by the key it was added with.
    if (engine::ui::EventTrigger* trigger = eventTrigger.Get())
        trigger->RemoveListener(EventTriggerType::PointerClick, {this, 0});
}

void ClickProxy::Invoke() {
    if (ClickEvent) ClickEvent();
}
