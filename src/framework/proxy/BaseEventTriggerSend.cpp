/*
 * Connects one touch area to the static pointer events. Construction only stores the area and
 * looks up its image; InitMsg() must be called before anything is forwarded. From then on each
 * trigger event runs a virtual handler, which by default invokes the broadcast of the same kind.
 * Those broadcasts are shared, so listeners hear every area that is connected.
 */
#include "framework/proxy/BaseEventTriggerSend.h"

#include "engine/scene/GameObject.h"
#include "framework/proxy/TallowUtilUi.h"

namespace Tallow {
namespace {
using engine::ui::EventTriggerType;
using engine::ui::ListenerKey;
// Together with this, a tag forms the key of one registration. ClearMsg() must use the same tags
// as InitMsg(), or its removals would not match.
constexpr uintptr_t kDragTag = 1, kUpTag = 2, kDownTag = 3;
}  // namespace

BaseEventTriggerSend::BaseEventTriggerSend(engine::ui::EventTrigger* trigger) : imgCtrl(trigger) {
    if (trigger) img = trigger->GetComponent<engine::ui::Image>();
}

// The touch area may outlive this object; it must not call into it afterwards.
BaseEventTriggerSend::~BaseEventTriggerSend() { BaseEventTriggerSend::ClearMsg(); }

void BaseEventTriggerSend::InitMsg() {
    // Clearing first keeps a repeated call from registering twice and broadcasting each event
    // twice. The qualified name keeps an override of ClearMsg() out of this step.
    BaseEventTriggerSend::ClearMsg();
    engine::ui::EventTrigger* trigger = imgCtrl.Get();
    if (!trigger) return;
    Util::AddListener(
        trigger, EventTriggerType::Drag, [this](engine::ui::PointerEventData& e) { OnDrag(e); },
        ListenerKey{this, kDragTag});
    Util::AddListener(
        trigger, EventTriggerType::PointerUp, [this](engine::ui::PointerEventData& e) { OnPointUp(e); },
        ListenerKey{this, kUpTag});
    Util::AddListener(
        trigger, EventTriggerType::PointerDown, [this](engine::ui::PointerEventData& e) { OnPointDown(e); },
        ListenerKey{this, kDownTag});
}

void BaseEventTriggerSend::ClearMsg() {
    // The area can be gone already, in which case there is no trigger left to unregister from.
    engine::ui::EventTrigger* trigger = imgCtrl.Get();
    if (!trigger) return;
    Util::RemoveListener(trigger, EventTriggerType::Drag, ListenerKey{this, kDragTag});
    Util::RemoveListener(trigger, EventTriggerType::PointerUp, ListenerKey{this, kUpTag});
    Util::RemoveListener(trigger, EventTriggerType::PointerDown, ListenerKey{this, kDownTag});
}

void BaseEventTriggerSend::OnDrag(engine::ui::PointerEventData& e) { OnCtrlDragEvent.Invoke(e); }

void BaseEventTriggerSend::OnPointUp(engine::ui::PointerEventData& e) { OnCtrlUpEvent.Invoke(e); }

void BaseEventTriggerSend::OnPointDown(engine::ui::PointerEventData& e) { OnCtrlDownEvent.Invoke(e); }

}  // namespace Tallow
