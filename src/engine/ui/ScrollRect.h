#pragma once
// ScrollRect: drags and wheel scrolls move a content rect inside a viewport (the scroll rect itself
// unless set), horizontally and / or vertically. Movement past the edges is clamped, or stretched with an
// elastic pull-back; after a drag the content coasts with inertia. Normalized positions: 0 = left /
// bottom, 1 = right / top.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public IPointerHandler {
public:
    std::string TypeName() const override { return "ScrollRect"; }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Vec2 velocity{0};
    UiEvent<Vec2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // The viewport, else the scroll rect's own rect.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(2, v); }
    void StopMovement() { velocity = Vec2(0); }

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;
    // Drag handlers, public so that an inner view can hand a drag across its direction on.
    void OnInitializePotentialDrag(PointerEventData& data);
    void OnBeginDrag(PointerEventData& data);
    void OnDrag(PointerEventData& data);
    void OnEndDrag(PointerEventData& data);
    void OnScroll(PointerEventData& data);

    void Load(FieldReader& fields) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min{0}, max{0};
        Vec2 size() const { return max - min; }
    };
    void SetNormalizedPosition(int axes, float v);  // 1 x, 2 y
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_, viewport_;
    std::string contentPath_, viewportPath_;
    bool dragging_ = false;
    Vec2 pointerStart_{0}, contentStart_{0}, prevPosition_{0};
    Vec2 lastNotified_{-1};
};

}  // namespace engine::ui
