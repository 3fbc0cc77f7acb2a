/*
 * Receives the three process-wide pointer broadcasts and relays each to an optional callback. The
 * constructor subscribes, a broadcast reaches a virtual OnCtrl method, and that method calls the
 * matching callback if one is set. Callbacks are looked up at each event, so an owner can set or
 * replace them after construction.
 */
#include "framework/proxy/BaseEventTriggerGet.h"

#include "framework/proxy/BaseEventTriggerSend.h"

namespace Tallow {

// During construction the virtual call resolves to this class's InitMsg(), so a derived override
// is not run from here.
BaseEventTriggerGet::BaseEventTriggerGet() { InitMsg(); }

// A subscriber that goes away (a test tearing the game down) must not be called afterwards.
BaseEventTriggerGet::~BaseEventTriggerGet() {
    const engine::ui::ListenerKey key{this, 0};
    BaseEventTriggerSend::OnCtrlDownEvent.RemoveListener(key);
    BaseEventTriggerSend::OnCtrlUpEvent.RemoveListener(key);
    BaseEventTriggerSend::OnCtrlDragEvent.RemoveListener(key);
}

void BaseEventTriggerGet::InitMsg() {
    // The lambda holds a raw this but calls a virtual method, so overrides in a derived class do
    // receive events once the object is built.
    BaseEventTriggerSend::OnCtrlDownEvent.AddListener(
        [this](engine::ui::PointerEventData& e) { OnCtrlDown(e); }, {this, 1});
    BaseEventTriggerSend::OnCtrlUpEvent.AddListener([this](engine::ui::PointerEventData& e) { OnCtrlUp(e); },
                                                    {this, 2});
    BaseEventTriggerSend::OnCtrlDragEvent.AddListener(
        [this](engine::ui::PointerEventData& e) { OnCtrlDrag(e); }, {this, 3});
}

void BaseEventTriggerGet::OnCtrlUp(engine::ui::PointerEventData& e) {
    if (OnCtrlUpCallBack) OnCtrlUpCallBack(e);
}

void BaseEventTriggerGet::OnCtrlDown(engine::ui::PointerEventData& e) {
    if (OnOnCtrlDownCallBack) OnOnCtrlDownCallBack(e);
}

void BaseEventTriggerGet::OnCtrlDrag(engine::ui::PointerEventData& e) {
    if (OnOnCtrlDragCallBack) OnOnCtrlDragCallBack(e);
}

}  // namespace Tallow
