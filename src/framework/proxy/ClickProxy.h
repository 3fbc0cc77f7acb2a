#pragma once
// ClickProxy: lets code react to taps on a 3D object (the reward figures' colliders). ClickEvent runs on a
// tap, which lands on release and only when the pointer did not drag: a camera drag that happens to start
// on the object opens nothing.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventTrigger.h"

class ClickProxy : public engine::Component {
public:
    std::string TypeName() const override { return "ClickProxy"; }

    std::function<void()> ClickEvent;
    engine::Ref<engine::ui::EventTrigger> eventTrigger;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Invoke();
};
