/*
 * Builds double clicks and long presses on top of the plain button's pointer events. Clicks are
 * paired by the time between them, while a long press is armed on pointer down, fired from Update
 * and closed by EndPress.
 */
#include "framework/proxy/ButtonExtension.h"

#include "engine/core/FrameTime.h"
#include "engine/scene/FieldReader.h"

namespace {
double Now() { return engine::FrameTime::UnscaledTime(); }
}  // namespace

void ButtonExtension::OnPointerClick(engine::ui::PointerEventData& data) {
    if (data.button != 0 || !CanReact()) return;
    NotifyTap();
    // Runs for both clicks of a double click, ahead of onDoubleClick.
    if (singleClickEnabled) onClick.Invoke();
    const double now = Now();
    if (doubleClickEnabled) {
        ++clickCount;
        if (clickCount > 1) {
            // With doubleClickTime 0.3, clicks at 1.0 and 1.2 make a double and reset the count,
            // so a third at 1.3 starts afresh.
            if (now - lastClickTime < doubleClickTime) {
                onDoubleClick.Invoke();
                lastClickTime = -std::numeric_limits<double>::infinity();
                clickCount = 0;
                return;
            }
            // Too late to pair, this click becomes the first of a new pair.
            clickCount = 1;
        }
    }
    lastClickTime = now;
}

void ButtonExtension::OnPointerDown(engine::ui::PointerEventData& data) {
    Button::OnPointerDown(data);
    if (data.button != 0 || !longPressEnabled || !CanReact()) return;
    isPressing = true;
    hasInvokedLongPress = false;
    lastPressTime = Now();
}

void ButtonExtension::OnPointerUp(engine::ui::PointerEventData& data) {
    Button::OnPointerUp(data);
    if (data.button != 0) return;
    EndPress();
}

void ButtonExtension::OnDisable() {
    Button::OnDisable();
    EndPress();
}

void ButtonExtension::EndPress() {
    // Also reached from OnDisable, so a reported long press gets its release event even without a
    // pointer up.
    if (longPressEnabled && hasInvokedLongPress) onLongPressReleaseEvent.Invoke();
    isPressing = false;
    hasInvokedLongPress = false;
}

void ButtonExtension::Update() {
    Button::Update();
    if (isPressing && !hasInvokedLongPress && Now() - lastPressTime >= minPressTime) {
        // Set before the event so that it fires once per press, and EndPress called by a handler
        // still reports the release.
        hasInvokedLongPress = true;
        onLongPress.Invoke();
    }
}

void ButtonExtension::Load(engine::FieldReader& f) {
    Button::Load(f);
    singleClickEnabled = f.Bool("singleClickEnabled", singleClickEnabled);
    doubleClickEnabled = f.Bool("doubleClickEnabled", doubleClickEnabled);
    doubleClickTime = f.Float("doubleClickTime", doubleClickTime);
    longPressEnabled = f.Bool("longPressEnabled", longPressEnabled);
    minPressTime = f.Float("minPressTime", minPressTime);
}
