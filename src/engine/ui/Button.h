#pragma once
// Selectable and Button. A selectable is interactable when its own flag and every canvas group above it
// allow it; its target graphic is tinted by state (normal, highlighted, pressed, disabled). A button
// invokes onClick on a click while interactable. The pointer handlers are virtual so that extensions can
// run after the button's own handling.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class SelectionState : int32_t { Normal = 0, Highlighted, Pressed, Disabled };
enum class Transition : int32_t { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component, public IPointerHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    // The graphic tinted by state; the first graphic on the object unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    SelectionState currentState() const;
    bool isPointerDown() const { return pointerDown_; }

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void Load(FieldReader& fields) override;

protected:
    virtual void OnPointerDown(PointerEventData& data);
    virtual void OnPointerUp(PointerEventData& data);
    virtual void OnPointerEnter(PointerEventData& data);
    virtual void OnPointerExit(PointerEventData& data);
    virtual void OnPointerClick(PointerEventData& /*data*/) {}
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Sets the tint for the current state; at once or faded.
    void ApplyState(bool instant);

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Ref<Graphic> target_;
    Color fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
    float fadeTime_ = 0, fadeLength_ = 0;
};

class Button : public Selectable {
public:
    std::string TypeName() const override { return "Button"; }
    UiEvent<> onClick;

    // What a click does: onClick when active and interactable.
    void Press();
    // Runs on every tap a button takes from the pointer (a game plays its tap sound); empty: nothing.
    static void SetTapObserver(std::function<void()> observer);

protected:
    // Tells the tap observer, when there is one.
    static void NotifyTap();
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
