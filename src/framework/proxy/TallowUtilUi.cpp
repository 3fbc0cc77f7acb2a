// The members of Tallow::Util that need the UI toolkit or the animator.

#include "framework/proxy/TallowUtilUi.h"
#include "engine/render/Animator.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Tallow {

engine::ui::ListenerKey Util::AddListener(engine::ui::EventTrigger* eventTrigger,
                                          engine::ui::EventTriggerType eventType,
                                          std::function<void(engine::ui::PointerEventData&)> action,
                                          engine::ui::ListenerKey key) {
    // Without a trigger nothing is registered and the caller's key comes back unchanged, so a
    // returned key alone does not prove that a listener exists.
    if (!eventTrigger) return key;
    return eventTrigger->AddListener(eventType, std::move(action), key);
}

void Util::RemoveListener(engine::ui::EventTrigger* eventTrigger, engine::ui::EventTriggerType eventType,
                          engine::ui::ListenerKey key) {
    // `key` must be the one AddListener returned, with the same event type, since the trigger
    // searches by both.
    if (eventTrigger) eventTrigger->RemoveListener(eventType, key);
}

float Util::GetAnimatorLength(const engine::Animator* animator, const std::string& name) {
    // A missing animator gives the same 0 as an unknown clip name; the comparison below is exact,
    // letter case included.
    if (!animator) return 0.0f;
    for (const engine::AnimationClip& clip : animator->clips())
        if (clip.name == name) return clip.length;
    return 0.0f;
}

float Util::HandleSelfFittingAlongAxis(int axis, engine::ui::RectTransform* rect,
                                       const engine::ui::ContentSizeFitter* contentSizeFitter) {
    // Any axis but 0 and 1 counts as nothing to measure and gives 0, as does a missing rect.
    if (!rect || axis < 0 || axis > 1) return 0.0f;
    // This default stands when there is no fitter, so both axes are then measured by preferred
    // size.
    engine::ui::FitMode mode = engine::ui::FitMode::PreferredSize;
    if (contentSizeFitter)
        mode = axis == 0 ? contentSizeFitter->horizontalFit : contentSizeFitter->verticalFit;
    return mode == engine::ui::FitMode::MinSize ? engine::ui::LayoutUtility::GetMinSize(*rect, axis)
                                                : engine::ui::LayoutUtility::GetPreferredSize(*rect, axis);
}

engine::Vec2 Util::GetContentSizeFitterPreferredSize(engine::ui::RectTransform* rect,
                                                     const engine::ui::ContentSizeFitter* contentSizeFitter) {
    if (!rect) return engine::Vec2(0);
    // The rebuild comes before both measurements, because the sizes are read from layout data that
    // may be stale until then.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    return engine::Vec2(HandleSelfFittingAlongAxis(0, rect, contentSizeFitter),
                        HandleSelfFittingAlongAxis(1, rect, contentSizeFitter));
}

}  // namespace Tallow
