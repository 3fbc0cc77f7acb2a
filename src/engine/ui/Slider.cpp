/*
 * Turns a value into anchors for the fill and handle, and a pointer position back into a value.
 * The public value setters and the pointer path (OnPointerEvent, then FromPointer) all end in Set,
 * which limits the value, stores it, redraws and then notifies. UpdateVisuals only reads the value
 * and writes anchors. Load just records the value and the child paths; Start resolves those paths
 * and places the rects.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Bounds in reverse order still work: min 10, max 0 and
    // value 4 give -6 / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp and then compare unequal to every stored value.
    if (!std::isfinite(v)) v = minValue;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The value is the same, but the bounds or the direction may have been assigned since the
        // last redraw.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // The value is stored before the listeners run, so one that sets the same value again ends in
    // the early return instead of looping.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

// Only the anchors along the slider's axis change. At t = 0.25 the fill spans 0 to 0.25 with the
// handle at 0.25; reversed, the fill spans 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = axis();
    if (RectTransform* f = fill_.Get()) {
        Vec2 mn = f->anchorMin(), mx = f->anchorMax();
        if (reversed()) {
            mn[a] = 1 - t;
            mx[a] = 1;
        } else {
            mn[a] = 0;
            mx[a] = t;
        }
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handle_.Get()) {
        Vec2 mn = h->anchorMin(), mx = h->anchorMax();
        mn[a] = mx[a] = reversed() ? 1 - t : t;
        h->SetAnchors(mn, mx);
    }
}

void Slider::FromPointer(const PointerEventData& data) {
    // The area the handle (or fill) moves in, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* h = handle_.Get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fill_.Get()) area = f->parentRectTransform();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->ScreenPointToLocal(data.position, local)) return;
    Rect r = area->rect();
    int a = axis();
    float size = r.size()[a];
    if (size <= 0) return;
    // In an area from -100 to 100, a local position of -50 gives 50 / 200 = 0.25, or 0.75 when
    // reversed.
    float t = std::clamp((local[a] - r.min()[a]) / size, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

bool Slider::HandlesEvent(EventTriggerType type) const {
    return Selectable::HandlesEvent(type) || type == EventTriggerType::Drag ||
           type == EventTriggerType::InitializePotentialDrag;
}

void Slider::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (!IsActiveAndEnabled() || !IsInteractable() || data.button != 0) return;
    if (type == EventTriggerType::PointerDown || type == EventTriggerType::Drag) FromPointer(data);
    if (type == EventTriggerType::InitializePotentialDrag) data.useDragThreshold = false;
}

void Slider::Start() {
    // A rect already assigned from code wins over the loaded path.
    if (!fill_ && !fillPath_.empty())
        if (Transform* t = transform().Find(fillPath_)) fill_ = t->gameObject().GetComponent<RectTransform>();
    if (!handle_ && !handlePath_.empty())
        if (Transform* t = transform().Find(handlePath_))
            handle_ = t->gameObject().GetComponent<RectTransform>();
    UpdateVisuals();
}

void Slider::Load(FieldReader& f) {
    Selectable::Load(f);
    std::string d = f.String("direction", "LeftToRight");
    direction = d == "RightToLeft"   ? SliderDirection::RightToLeft
                : d == "BottomToTop" ? SliderDirection::BottomToTop
                : d == "TopToBottom" ? SliderDirection::TopToBottom
                                     : SliderDirection::LeftToRight;
    minValue = f.Float("minValue", minValue);
    maxValue = f.Float("maxValue", maxValue);
    wholeNumbers = f.Bool("wholeNumbers", wholeNumbers);
    // Written directly rather than through Set, so loading raises no onValueChanged.
    value_ = f.Float("value", value_);
    // Child paths below the slider ("Fill Area/Fill").
    fillPath_ = f.String("fillRect");
    handlePath_ = f.String("handleRect");
}

}  // namespace engine::ui
