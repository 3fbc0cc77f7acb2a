#pragma once
// BaseEventTriggerGet: one subscriber of the pointer broadcasts; its owner sets the callbacks it wants.
// It listens from construction until it is destroyed.

#include <functional>

#include "engine/ui/PointerEventData.h"

namespace Tallow {

class BaseEventTriggerGet {
public:
    using Callback = std::function<void(engine::ui::PointerEventData&)>;

    BaseEventTriggerGet();
    virtual ~BaseEventTriggerGet();
    BaseEventTriggerGet(const BaseEventTriggerGet&) = delete;
    BaseEventTriggerGet& operator=(const BaseEventTriggerGet&) = delete;

    virtual void InitMsg();
    virtual void OnCtrlUp(engine::ui::PointerEventData& e);
    virtual void OnCtrlDown(engine::ui::PointerEventData& e);
    virtual void OnCtrlDrag(engine::ui::PointerEventData& e);

    Callback OnOnCtrlDownCallBack;
    Callback OnCtrlUpCallBack;
    Callback OnOnCtrlDragCallBack;
};

}  // namespace Tallow
