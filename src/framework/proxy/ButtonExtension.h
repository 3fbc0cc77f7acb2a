#pragma once
// ButtonExtension: a button that can also report double clicks and long presses (with the release that
// ends one). The enabling flags and times come from the scene. Times are real time, whatever the game's
// time scale.

#include <limits>

#include "engine/ui/Button.h"

class ButtonExtension : public engine::ui::Button {
public:
    std::string TypeName() const override { return "ButtonExtension"; }

    bool singleClickEnabled = true;
    bool doubleClickEnabled = false;
    float doubleClickTime = 0.3f;
    double lastClickTime = -std::numeric_limits<double>::infinity();
    int clickCount = 0;
    engine::ui::UiEvent<> onDoubleClick;

    bool longPressEnabled = false;
    double lastPressTime = 0;
    float minPressTime = 0.1f;
    bool isPressing = false;
    bool hasInvokedLongPress = false;
    engine::ui::UiEvent<> onLongPress;
    engine::ui::UiEvent<> onLongPressReleaseEvent;

    void Load(engine::FieldReader& fields) override;

protected:
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnDisable() override;
    void Update() override;

private:
    // Reacts only while active and interactable, like a plain button.
    bool CanReact() const { return IsActiveAndEnabled() && IsInteractable(); }
    void EndPress();
};
