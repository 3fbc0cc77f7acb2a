#pragma once
// ClickProxy: lets code react to taps on a 3D object (the reward figures' colliders). ClickEvent runs on
// a press and on a tap of the object.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventTrigger.h"

class ClickProxy : public engine::Component, public engine::ui::IPointerHandler {
public:
    std::string TypeName() const override { return "ClickProxy"; }

    std::function<void()> ClickEvent;
    engine::Ref<engine::ui::EventTrigger> eventTrigger;

    void OnPointerDown(engine::ui::PointerEventData& data);

    bool HandlesEvent(engine::ui::EventTriggerType type) const override;
    void OnPointerEvent(engine::ui::EventTriggerType type, engine::ui::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Invoke();
};
