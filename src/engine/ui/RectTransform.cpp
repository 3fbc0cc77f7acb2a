#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Bumps whenever any rect's own settings change, a rect comes or goes: cached rects compare it.
uint64_t g_layoutRevision = 1;
}  // namespace

RectTransform* RectOf(const GameObject& go) { return RectTransform::Of(go); }

RectTransform::RectTransform() { ++g_layoutRevision; }

RectTransform* RectTransform::Of(const GameObject& go) {
    if (Component* c = go.rectComponent()) return static_cast<RectTransform*>(c);
    if (go.rectLookedUp()) return nullptr;
    RectTransform* rt = go.GetComponent<RectTransform>();
    // Found once, then kept on the object (an object not yet woken has not registered itself); so is
    // its absence, until a component is added.
    if (rt)
        rt->Register();
    else
        const_cast<GameObject&>(go).SetRectComponent(nullptr);
    return rt;
}

void RectTransform::Register() {
    ++g_layoutRevision;
    registeredAs_ = &gameObject();
    if (!registeredAs_->rectComponent()) registeredAs_->SetRectComponent(this);
}

void RectTransform::Awake() {
    Register();
    Apply();
}

void RectTransform::OnEnable() {
    // While inactive the subtree may have been passed over; place it before anyone reads or draws it.
    Apply();
}

RectTransform::~RectTransform() {
    ++g_layoutRevision;
    // Another one on the object (there should be none) is looked up again.
    if (registeredAs_ && registeredAs_->rectComponent() == this)
        registeredAs_->SetRectComponent(nullptr, false);
}

const UiParts& RectTransform::parts() {
    const auto& comps = gameObject().components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    if (parts_.count == comps.size() && parts_.last == last) return parts_;
    parts_ = UiParts{};
    parts_.count = comps.size();
    parts_.last = last;
    std::vector<UiParts::Entry<ILayoutController>> others;
    for (auto& c : comps) {
        Component* p = c.get();
        if (auto* e = dynamic_cast<ILayoutElement*>(p)) parts_.elements.push_back({e, p});
        if (auto* lc = dynamic_cast<ILayoutController*>(p)) {
            if (dynamic_cast<ILayoutSelfController*>(lc))
                parts_.controllers.push_back({lc, p});
            else
                others.push_back({lc, p});
        }
        if (auto* g = dynamic_cast<Graphic*>(p)) parts_.graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(p)) parts_.groups.push_back(g);
        if (auto* cv = dynamic_cast<Canvas*>(p)) parts_.canvases.push_back(cv);
        if (auto* m = dynamic_cast<Mask*>(p); m && !parts_.mask) parts_.mask = m;
        if (auto* m = dynamic_cast<RectMask2D*>(p); m && !parts_.rectMask) parts_.rectMask = m;
        if (auto* l = dynamic_cast<LayoutElement*>(p); l && !parts_.layoutElement) parts_.layoutElement = l;
    }
    parts_.controllers.insert(parts_.controllers.end(), others.begin(), others.end());
    return parts_;
}

Vec2 RectTransform::AnchorReference(const Rect& p) const {
    Vec2 amin = p.min() + anchorMin_ * p.size();
    Vec2 amax = p.min() + anchorMax_ * p.size();
    return amin + (amax - amin) * pivot_;
}

void RectTransform::Sync() const {
    if (!applied_ || drivenByCanvas) return;
    Vec3 lp = transform().localPosition();
    Vec2 now(lp.x, lp.y);
    if (now == lastApplied_) return;
    lastApplied_ = now;
    if (RectTransform* parent = parentRectTransform())
        anchoredPosition_ = now - AnchorReference(parent->rect());
}

void RectTransform::Changed() {
    ++revision_;
    ++g_layoutRevision;
    Apply();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}
Vec3 RectTransform::anchoredPosition3D() const {
    return Vec3(anchoredPosition(), transform().localPosition().z);
}
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    Sync();
    Vec3 p = transform().localPosition();
    p.z = v.z;
    transform().SetLocalPosition(p);
    lastApplied_ = Vec2(p);
    anchoredPosition_ = Vec2(v);
    Apply();
}
void RectTransform::SetOffsetMin(Vec2 v) {
    Sync();
    Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vec2(1) - pivot_);
    Changed();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Sync();
    Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Rect p = parentRect();
    float parentSize = axis == 0 ? p.width : p.height;
    Vec2 d = sizeDelta_;
    d[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    if (edge < 0 || edge > 3) return;
    int axis = (edge == 2 || edge == 3) ? 1 : 0;
    bool fromEnd = edge == 1 || edge == 2;  // right, top
    Sync();
    float anchor = fromEnd ? 1.0f : 0.0f;
    float pos = fromEnd ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == size &&
        anchoredPosition_[axis] == pos)
        return;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = pos;
    Changed();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? Of(p->gameObject()) : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return Rect{0, 0, 0, 0};
}

Rect RectTransform::rect() const {
    // Asked for many times a frame by every graphic and hit test, each time up to the root.
    const uint64_t hierarchy = Transform::HierarchyRevision();
    if (rectLayoutRevision_ == g_layoutRevision && rectHierarchyRevision_ == hierarchy) return rect_;
    Rect p = parentRect();
    Vec2 size = Vec2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectLayoutRevision_ = g_layoutRevision;
    rectHierarchyRevision_ = hierarchy;
    return rect_;
}

void RectTransform::Apply() {
    RectTransform* parent = parentRectTransform();
    Rect parentRect = parent ? parent->rect() : Rect{};
    ApplyWithin(parent, parentRect);
}

// The parent's rect is handed down: working it out again from the root for every object made a pass
// over a deep tree cost depth times more.
void RectTransform::ApplyWithin(RectTransform* parent, const Rect& parentRect) {
    if (applied_ && !drivenByCanvas) {
        Vec3 lp = transform().localPosition();
        Vec2 now(lp.x, lp.y);
        if (now != lastApplied_) {
            lastApplied_ = now;
            // An inactive object may have been passed over since it was placed: read its move back in
            // the rect it was placed in, as a pass in between would have.
            const Rect& placedIn = settled_ && !gameObject().activeInHierarchy() ? settledIn_ : parentRect;
            if (parent) anchoredPosition_ = now - AnchorReference(placedIn);
        }
    }
    if (parent && !drivenByCanvas) {
        Vec2 ref = AnchorReference(parentRect);
        Vec3 lp = transform().localPosition();
        Vec2 want = ref + anchoredPosition_;
        if (lp.x != want.x || lp.y != want.y) transform().SetLocalPosition(Vec3(want, lp.z));
        lastApplied_ = want;
        applied_ = true;
    }
    settledIn_ = parentRect;
    settled_ = true;
    const auto& children = transform().children();
    if (children.empty()) return;
    Vec2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    Rect own{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    for (Transform* child : children) {
        auto* rt = Of(child->gameObject());
        if (!rt) continue;
        // An inactive subtree placed in this very rect is as the pass would leave it (its own changes
        // apply at once; moves of its transforms are read back lazily); it is applied again when it
        // wakes. Closed windows are most of the UI, so this is most of the pass.
        if (!child->gameObject().activeInHierarchy() && rt->settled_ && rt->settledIn_ == own) continue;
        rt->ApplyWithin(this, own);
    }
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Mat4 m = transform().localToWorldMatrix();
    out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    out[1] = Vec3(m * Vec4(r.x, r.yMax(), 0, 1));
    out[2] = Vec3(m * Vec4(r.xMax(), r.yMax(), 0, 1));
    out[3] = Vec3(m * Vec4(r.xMax(), r.y, 0, 1));
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    Mat4 inv = transform().worldToLocalMatrix();
    // Overlay canvases: a ray along z through the screen pixel. World-space canvases: the camera's ray.
    Vec4 o = inv * Vec4(screen, 0, 1);
    Vec4 d = inv * Vec4(0, 0, 1, 0);
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (RectTransform* rt = Of(t->gameObject()))
            for (Canvas* c : rt->parts().canvases)
                if (c->enabled() && !c->IsDestroying()) root = c;
    if (root && root->renderMode == RenderMode::WorldSpace) {
        Vec3 origin, dir;
        if (!ScreenPointToRay(screen, origin, dir)) return false;
        o = inv * Vec4(origin, 1);
        d = inv * Vec4(dir, 0);
    }
    if (std::abs(d.z) < 1e-8f) {
        if (std::abs(o.z) > 1e-4f) return false;
        local = Vec2(o);
        return true;
    }
    float t = -o.z / d.z;
    local = Vec2(o) + Vec2(d) * t;
    return true;
}

void RectTransform::Load(FieldReader& f) {
    anchorMin_ = f.Vector2("anchorMin", anchorMin_);
    anchorMax_ = f.Vector2("anchorMax", anchorMax_);
    pivot_ = f.Vector2("pivot", pivot_);
    anchoredPosition_ = f.Vector2("anchoredPosition", anchoredPosition_);
    sizeDelta_ = f.Vector2("sizeDelta", sizeDelta_);
    applied_ = false;  // the prefab's placement wins over the transform's
    settled_ = false;
    ++revision_;
    ++g_layoutRevision;
}

}  // namespace engine::ui
