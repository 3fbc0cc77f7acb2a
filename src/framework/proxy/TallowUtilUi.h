#pragma once
// Tallow::Util, continued: the helpers that need the UI toolkit or the animator (defined in
// TallowUtilUi.cpp).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class ContentSizeFitter;
class EventTrigger;
class RectTransform;
enum class EventTriggerType : int32_t;
struct ListenerKey;
struct PointerEventData;
}  // namespace engine::ui

namespace Tallow::Util {

// Adds `action` to the trigger's first entry for `eventType`, or appends an entry holding it; `key`
// names it for RemoveListener. Returns the key (a fresh one for an empty key).
engine::ui::ListenerKey AddListener(engine::ui::EventTrigger* eventTrigger,
                                    engine::ui::EventTriggerType eventType,
                                    std::function<void(engine::ui::PointerEventData&)> action,
                                    engine::ui::ListenerKey key);
// Removes the listener of `key` from every entry for `eventType`.
void RemoveListener(engine::ui::EventTrigger* eventTrigger, engine::ui::EventTriggerType eventType,
                    engine::ui::ListenerKey key);
// Seconds of the animator's first clip called `name`; 0 when there is none.
float GetAnimatorLength(const engine::Animator* animator, const std::string& name);
// Rebuilds the layout under `rect` now and gives per axis the size the fitter would set: the minimum
// size for a MinSize axis, the preferred size otherwise.
engine::Vec2 GetContentSizeFitterPreferredSize(engine::ui::RectTransform* rect,
                                               const engine::ui::ContentSizeFitter* contentSizeFitter);
// One axis of that (0 horizontal, 1 vertical), without the rebuild.
float HandleSelfFittingAlongAxis(int axis, engine::ui::RectTransform* rect,
                                 const engine::ui::ContentSizeFitter* contentSizeFitter);

}  // namespace Tallow::Util
