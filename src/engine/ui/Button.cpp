/*
 * Turns pointer events into pressed and hovered flags, derives a selection state from them and
 * tints a graphic to match. Handlers change a flag and then call ApplyState, which either sets the
 * tint at once or records a fade that Update carries out over the next frames. Button adds the
 * click on top: it reports the tap to one observer shared by all buttons, then invokes onClick.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/FrameTime.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Drops a held press when turned off, so turning it on again does not show Pressed. The hover flag
// stays, so a pointer still over it shows Highlighted.
void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (!on) pointerDown_ = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Interactable(gameObject()); }

// Falls back to a Graphic on the same object when target_ yields none; the result can still be
// null.
Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    return GetComponent<Graphic>();
}

// The order is the priority: disabled hides a press, and a press hides hovering. A press lasts
// after the pointer leaves, since OnPointerExit clears only the hover flag.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Keep this list in step with the switch in OnPointerEvent.
bool Selectable::HandlesEvent(EventTriggerType type) const {
    switch (type) {
        case EventTriggerType::PointerDown:
        case EventTriggerType::PointerUp:
        case EventTriggerType::PointerEnter:
        case EventTriggerType::PointerExit:
        case EventTriggerType::PointerClick: return true;
        default: return false;
    }
}

void Selectable::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    switch (type) {
        case EventTriggerType::PointerDown: OnPointerDown(data); break;
        case EventTriggerType::PointerUp: OnPointerUp(data); break;
        case EventTriggerType::PointerEnter: OnPointerEnter(data); break;
        case EventTriggerType::PointerExit: OnPointerExit(data); break;
        case EventTriggerType::PointerClick: OnPointerClick(data); break;
        default: break;
    }
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    pointerDown_ = true;
    ApplyState(false);
}
// Unlike OnPointerDown, does not ask for interactability, so a press ends even if the control was
// disabled while held.
void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    pointerDown_ = false;
    ApplyState(false);
}
// Recorded even while not interactable, so the right state is known once it becomes interactable
// again.
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

void Selectable::OnEnable() { ApplyState(true); }
// Forgets press and hover, so the next OnEnable does not start from stale flags.
void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic(); g && transition == Transition::ColorTint) g->SetTint(Color{1, 1, 1, 1});
}

void Selectable::ApplyState(bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c;
    switch (currentState()) {
        case SelectionState::Disabled: c = colors.disabledColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        default: c = colors.normalColor; break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha too, and each channel is capped at 1: 0.8 with a multiplier of
    // 1.5 gives 1, not 1.2.
    c = Color{std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
              std::min(1.0f, c.a * m)};
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(c);
        // Cancels a running fade, which Update would otherwise keep writing over this tint.
        fadeLength_ = 0;
        return;
    }
    // Starts from the tint shown now, so a state change in the middle of a fade does not jump.
    fadeFrom_ = g->tint();
    fadeTo_ = c;
    fadeTime_ = 0;
    fadeLength_ = colors.fadeDuration;
}

// A fadeLength_ of 0 means no fade is running. Time is unscaled, so fades do not depend on the
// game's time scale.
void Selectable::Update() {
    if (fadeLength_ <= 0) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    fadeTime_ += FrameTime::UnscaledDelta();
    // The cap lands a long frame exactly on fadeTo_. A 0.1 s fade from 1.0 to 0.6 stands at 0.9
    // after 0.025 s.
    float t = std::min(1.0f, fadeTime_ / fadeLength_);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    g->SetTint(Color{mix(fadeFrom_.r, fadeTo_.r), mix(fadeFrom_.g, fadeTo_.g), mix(fadeFrom_.b, fadeTo_.b),
                     mix(fadeFrom_.a, fadeTo_.a)});
    if (t >= 1) fadeLength_ = 0;
}

void Selectable::Load(FieldReader& f) {
    interactable_ = f.Bool("interactable", interactable_);
    std::string t = f.String("transition", "ColorTint");
    // Any text other than "None" selects ColorTint.
    transition = t == "None" ? Transition::None : Transition::ColorTint;
    colors.normalColor = f.ColorValue("normalColor", colors.normalColor);
    colors.highlightedColor = f.ColorValue("highlightedColor", colors.highlightedColor);
    colors.pressedColor = f.ColorValue("pressedColor", colors.pressedColor);
    colors.disabledColor = f.ColorValue("disabledColor", colors.disabledColor);
    colors.colorMultiplier = f.Float("colorMultiplier", colors.colorMultiplier);
    colors.fadeDuration = f.Float("fadeDuration", colors.fadeDuration);
    f.Raw("targetGraphic");  // the object's own graphic
}

// Can also be called from code; that path skips the tap observer.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

namespace {
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::function<void()>& TapObserver() {
    static std::function<void()> observer;
    return observer;
}
}  // namespace

// Replaces the previous observer; an empty function turns notification off.
void Button::SetTapObserver(std::function<void()> observer) { TapObserver() = std::move(observer); }

void Button::NotifyTap() {
    // Calling an empty std::function would throw.
    if (TapObserver()) TapObserver()();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0) return;
    // The observer runs before onClick. Press checks again, so an observer that makes the button
    // non-interactable stops the click.
    if (IsActiveAndEnabled() && IsInteractable()) NotifyTap();
    Press();
}

}  // namespace engine::ui
