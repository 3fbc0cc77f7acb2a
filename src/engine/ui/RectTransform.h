#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle (anchors, pivot, anchored
// position, size delta). It sits beside the object's Transform and drives that Transform's local x / y,
// so rotation, scale and tweens of the Transform apply to UI as to any object. Rects are in the object's
// local units with the pivot at the origin.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Intersection; an empty rect (zero size) when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);

class ILayoutElement;
class ILayoutController;
class Graphic;
class Canvas;
class CanvasGroup;
class Mask;
class RectMask2D;
class LayoutElement;

// The UI components of one object, found once and kept until its component list changes, so that the
// per-frame passes need no type look-ups.
struct UiParts {
    template <class I>
    struct Entry {
        I* item;
        Component* component;
    };
    std::vector<Entry<ILayoutElement>> elements;
    std::vector<Entry<ILayoutController>> controllers;  // own-rect controllers (fitters) first
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<Canvas*> canvases;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    LayoutElement* layoutElement = nullptr;
    size_t count = 0;
    const Component* last = nullptr;
};

class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;
    // The RectTransform of an object, found fast once it has woken; null when it has none.
    static RectTransform* Of(const GameObject& go);
    // The object's UI components (refreshed when components were added or removed).
    const UiParts& parts();

    std::string TypeName() const override { return "RectTransform"; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    // Moving the Transform's local x / y directly (tweens, SetParent keeping the world place) moves the
    // anchored position with it, as it does in the editor the game was designed in.
    Vec2 anchoredPosition() const {
        Sync();
        return anchoredPosition_;
    }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Anchored position with the Transform's local z.
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 v);
    // offsetMin / offsetMax: the corners relative to the anchor corners.
    Vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
    Vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along one axis (0 x, 1 y) keeping the anchors; what layout groups and fitters use.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Places the rect at `inset` from a parent edge with `size` (edge 0 left, 1 right, 2 top, 3 bottom).
    void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);

    // The rectangle in local units, pivot at the origin.
    Rect rect() const;
    // The parent's rect, or a rect of sizeDelta around the pivot when there is no RectTransform above.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Screen point → local point of this rect: straight through on overlay canvases (world == screen
    // pixels), along the main camera's ray on world-space ones. False if the rect is edge-on.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    // Writes the Transform's local x / y from the rect, then does the same for every RectTransform below.
    void Apply();

    void Load(FieldReader& fields) override;

    // Set on overlay root canvases: the canvas places itself on the screen, parents do not move it.
    bool drivenByCanvas = false;

    // Bumps whenever this rect's size may have changed; text and geometry caches compare it.
    uint64_t revision() const { return revision_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Register();
    void Changed();
    void Sync() const;
    void ApplyWithin(RectTransform* parent, const Rect& parentRect);
    // Where the pivot sits in the parent's rect before the anchored position is added.
    Vec2 AnchorReference(const Rect& parentRect) const;
    mutable Vec2 lastApplied_{0};
    mutable bool applied_ = false;
    // The parent rect of the last pass over this object and its subtree.
    bool settled_ = false;
    Rect settledIn_{};
    UiParts parts_;
    GameObject* registeredAs_ = nullptr;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    uint64_t revision_ = 1;
    // rect() as last worked out, valid while no rect anywhere and no parent changed.
    mutable Rect rect_{};
    mutable uint64_t rectLayoutRevision_ = 0;
    mutable uint64_t rectHierarchyRevision_ = 0;
};

// The RectTransform of an object, or null.
RectTransform* RectOf(const GameObject& go);

}  // namespace engine::ui
