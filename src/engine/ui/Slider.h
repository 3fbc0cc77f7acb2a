#pragma once
// Slider: a value between min and max shown by a fill rect (its anchors stretch to the value) and a
// handle rect (anchored at the value); pressing or dragging on it sets the value from the pointer.

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    std::string TypeName() const override { return "Slider"; }
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    RectTransform* fillRect() const { return fill_.Get(); }
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void Load(FieldReader& fields) override;

protected:
    void Start() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FromPointer(const PointerEventData& data);
    int axis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }

    float value_ = 0;
    Ref<RectTransform> fill_, handle_;
    std::string fillPath_, handlePath_;
};

}  // namespace engine::ui
