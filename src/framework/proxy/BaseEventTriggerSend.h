#pragma once
// BaseEventTriggerSend: turns the presses, drags and releases on one touch area (an event trigger with an
// image) into the three process-wide pointer broadcasts that the camera control listens to.

#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace Tallow {

using PointerBroadcast = engine::ui::UiEvent<engine::ui::PointerEventData&>;

class BaseEventTriggerSend {
public:
    // Shared by the whole process.
    static inline PointerBroadcast OnCtrlDownEvent;
    static inline PointerBroadcast OnCtrlUpEvent;
    static inline PointerBroadcast OnCtrlDragEvent;

    explicit BaseEventTriggerSend(engine::ui::EventTrigger* imgCtrl);
    virtual ~BaseEventTriggerSend();
    BaseEventTriggerSend(const BaseEventTriggerSend&) = delete;
    BaseEventTriggerSend& operator=(const BaseEventTriggerSend&) = delete;

    // Starts listening to the touch area (drag, pointer up, pointer down); again is harmless.
    virtual void InitMsg();
    // Stops listening.
    virtual void ClearMsg();
    virtual void OnDrag(engine::ui::PointerEventData& e);
    virtual void OnPointUp(engine::ui::PointerEventData& e);
    virtual void OnPointDown(engine::ui::PointerEventData& e);

    engine::Ref<engine::ui::EventTrigger> imgCtrl;
    engine::Ref<engine::ui::Image> img;
};

}  // namespace Tallow
