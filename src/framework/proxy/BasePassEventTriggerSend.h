#pragma once
// BasePassEventTriggerSend: the main window's touch area. Besides broadcasting, it hands presses,
// releases and taps on to whatever lies beneath the touch area (a world object, another control); a drag
// between press and release suppresses the tap.

#include "framework/proxy/BaseEventTriggerSend.h"

namespace Tallow {

class BasePassEventTriggerSend : public BaseEventTriggerSend {
public:
    using BaseEventTriggerSend::BaseEventTriggerSend;

    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointUp(engine::ui::PointerEventData& e) override;
    void OnPointDown(engine::ui::PointerEventData& e) override;

    // Delivers `type` to the nearest object under the pointer other than the touch area; false when there
    // is none.
    bool PassEvent(engine::ui::PointerEventData& e, engine::ui::EventTriggerType type);

    bool oncePointDown = false;
    bool isDrag = false;
};

}  // namespace Tallow
