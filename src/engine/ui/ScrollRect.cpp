/*
 * Moves a content rect behind a viewport in answer to drags, the wheel, leftover speed and code.
 * Bounds are measured in the viewport's local space, and CalculateOffset turns them into the push
 * that closes a gap at an edge. Each route ends in SetContentPosition, which honours locked axes
 * and tells listeners. During a drag LateUpdate measures the speed; afterwards it spends it. Load
 * only stores paths, so it must run before Start looks them up.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTime.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {
namespace {
// A critically damped spring towards `target` reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x. Going from 0 to 100 from rest with smoothTime 0.1 and dt 0.05, x is 1 and
    // exp about 0.368, so out is about 26.3.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step past the target lands on it with speed zero, so the spring does not swing. dt must be
    // above zero, which LateUpdate checks.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = (out - target) / dt;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    Bounds b;
    if (!v) return b;
    Rect r = v->rect();
    b.min = r.min();
    b.max = r.max();
    return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Bounds b;
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    if (!c || !v) return b;
    Mat4 toView = v->transform().worldToLocalMatrix() * c->transform().localToWorldMatrix();
    Rect r = c->rect();
    b.min = Vec2(INFINITY);
    b.max = Vec2(-INFINITY);
    for (Vec2 p : {r.min(), Vec2(r.x, r.yMax()), r.max(), Vec2(r.xMax(), r.y)}) {
        Vec2 q = Vec2(toView * Vec4(p, 0, 1));
        b.min = glm::min(b.min, q);
        b.max = glm::max(b.max, q);
    }
    // Content smaller than the view behaves as if it filled it, around its pivot.
    Bounds view = ViewBounds();
    Vec2 diff = view.size() - b.size();
    Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (diff[a] > 0) {
            // The missing size is split by the pivot: content 60 high in a view of 100 with pivot
            // y 1 gets all 40 below, so it rests against the top.
            b.min[a] -= diff[a] * pivot[a];
            b.max[a] += diff[a] * (1 - pivot[a]);
        }
    return b;
}

// Returns what to add to a move by `delta` to leave no gap: with a view from 0 to 100 and content
// from 0 to 300, a delta of 20 gives -20. ContentBounds pads short content, so an axis cannot have
// gaps at both ends.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view = ViewBounds(), cb = ContentBounds();
    Vec2 mn = cb.min + delta, mx = cb.max + delta;
    if (horizontal) {
        if (mn.x > view.min.x)
            offset.x = view.min.x - mn.x;
        else if (mx.x < view.max.x)
            offset.x = view.max.x - mx.x;
    }
    if (vertical) {
        if (mx.y < view.max.y)
            offset.y = view.max.y - mx.y;
        else if (mn.y > view.min.y)
            offset.y = view.min.y - mn.y;
    }
    return offset;
}

// Damps an overshoot so that it nears viewSize without reaching it, keeping its sign: 100 over in
// a view of 200 gives about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    Vec2 n = normalizedPosition();
    if (n != lastNotified_) {
        // Stored before the call, so a listener that moves the content again is compared with this
        // value.
        lastNotified_ = n;
        onValueChanged.Invoke(n);
    }
}

Vec2 ScrollRect::normalizedPosition() {
    Bounds view = ViewBounds(), cb = ContentBounds();
    Vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        float range = cb.size()[a] - view.size()[a];
        // 0 puts the content's lower or left edge on the view's, 1 the opposite edges. A view from
        // 0 to 100 and content from -150 to 150 give 150 / 200 = 0.75. With nothing hidden it is 0
        // or 1, which avoids dividing by zero.
        out[a] = range > 0.001f ? (view.min[a] - cb.min[a]) / range : (view.min[a] > cb.min[a] ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(1, p.x);
    SetNormalizedPosition(2, p.y);
}

void ScrollRect::SetNormalizedPosition(int axes, float v) {
    RectTransform* c = content_.Get();
    if (!c || !std::isfinite(v)) return;
    int a = axes == 1 ? 0 : 1;
    Bounds view = ViewBounds(), cb = ContentBounds();
    float hidden = cb.size()[a] - view.size()[a];
    // The inverse of normalizedPosition: v 0.75 with 200 hidden puts the content's lower edge at
    // -150 for a view starting at 0.
    float wantMin = view.min[a] - v * hidden;
    float shift = wantMin - cb.min[a];
    if (std::abs(shift) < 0.0001f) return;
    Vec2 p = c->anchoredPosition();
    p[a] += shift;
    bool h = horizontal, vv = vertical;
    horizontal = vertical = true;  // setting the position from code works on either axis
    SetContentPosition(p);
    horizontal = h;
    vertical = vv;
    // Leftover speed would carry the content on from the requested place.
    velocity[a] = 0;
}

bool ScrollRect::HandlesEvent(EventTriggerType type) const {
    switch (type) {
        case EventTriggerType::InitializePotentialDrag:
        case EventTriggerType::BeginDrag:
        case EventTriggerType::Drag:
        case EventTriggerType::EndDrag:
        case EventTriggerType::Scroll: return true;
        default: return false;
    }
}

void ScrollRect::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    switch (type) {
        case EventTriggerType::InitializePotentialDrag: OnInitializePotentialDrag(data); break;
        case EventTriggerType::BeginDrag: OnBeginDrag(data); break;
        case EventTriggerType::Drag: OnDrag(data); break;
        case EventTriggerType::EndDrag: OnEndDrag(data); break;
        case EventTriggerType::Scroll: OnScroll(data); break;
        default: break;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != 0) return;
    // A press stops coasting content even if no drag follows.
    velocity = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = viewport();
    if (data.button != 0 || !IsActiveAndEnabled() || !v || !content_) return;
    // Taken in the viewport's space, which stays put while the content moves. If the point cannot
    // be mapped, no drag starts.
    if (!v->ScreenPointToLocal(data.position, pointerStart_)) return;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = viewport();
    if (!dragging_ || data.button != 0 || !IsActiveAndEnabled() || !v || !content_) return;
    Vec2 local;
    if (!v->ScreenPointToLocal(data.position, local)) return;
    // Worked out from the start of the drag, not step by step, so the content meets the pointer
    // again after being held at an edge.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(pos - content_->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        // pos now sits at the edge; this lets it out again by the damped part. Offset -100 in a
        // view of 200 ends about 43 past the edge.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content_) return;
    Vec2 delta = data.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above
    // With one axis unlocked the larger wheel component drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 pos = content_->anchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content_->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::Start() {
    if (!content_ && !contentPath_.empty())
        if (Transform* t = transform().Find(contentPath_))
            content_ = t->gameObject().GetComponent<RectTransform>();
    if (!viewport_ && !viewportPath_.empty())
        if (Transform* t = transform().Find(viewportPath_))
            viewport_ = t->gameObject().GetComponent<RectTransform>();
    if (!content_) {
        // The usual shape: Viewport/Content, or Content directly below.
        if (Transform* t = transform().Find("Viewport/Content"))
            content_ = t->gameObject().GetComponent<RectTransform>();
        else if (Transform* t2 = transform().Find("Content"))
            content_ = t2->gameObject().GetComponent<RectTransform>();
    }
}

void ScrollRect::OnDisable() {
    // Otherwise an unfinished drag or old speed would carry on once the component is enabled
    // again.
    dragging_ = false;
    velocity = Vec2(0);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    float dt = FrameTime::UnscaledDelta();
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
        Vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
                velocity[a] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, 800 falls to 400 in half a second.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 o = CalculateOffset(pos - c->anchoredPosition());
            pos += o;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blending evens out jerky drags: at dt 0.02 the new speed counts for a fifth. The cap
        // keeps long frames from overshooting it.
        velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10);
    }
    // Updated outside drags too, so a drag's first measured speed does not include movement from
    // long before it.
    prevPosition_ = c->anchoredPosition();
}

void ScrollRect::Load(FieldReader& f) {
    horizontal = f.Bool("horizontal", horizontal);
    vertical = f.Bool("vertical", vertical);
    std::string m = f.String("movementType", "Elastic");
    movementType = m == "Clamped"        ? MovementType::Clamped
                   : m == "Unrestricted" ? MovementType::Unrestricted
                                         : MovementType::Elastic;
    elasticity = f.Float("elasticity", elasticity);
    inertia = f.Bool("inertia", inertia);
    // Above 1 the speed would grow each frame in LateUpdate.
    decelerationRate = std::clamp(f.Float("decelerationRate", decelerationRate), 0.0f, 1.0f);
    scrollSensitivity = f.Float("scrollSensitivity", scrollSensitivity);
    contentPath_ = f.String("content");
    viewportPath_ = f.String("viewport");
}

}  // namespace engine::ui
