#pragma once
// Layout interfaces and the LayoutElement component. Layout runs in two passes per axis (horizontal, then
// vertical): sizes are calculated children first, then set parents first, so that text height can
// follow the width it was given.

#include "engine/scene/Component.h"

namespace engine::ui {

class RectTransform;

// Something that reports min / preferred / flexible sizes for layout (texts, images, layout groups).
// A negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float GetMinSize(int /*axis*/) const { return 0; }
    virtual float GetPreferredSize(int /*axis*/) const { return 0; }
    virtual float GetFlexibleSize(int /*axis*/) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Something that sets rect sizes (layout groups on their children, fitters on their own rect).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
};

// A controller of its own rect (fitters): runs before the controllers of the children on the object.
class ILayoutSelfController : public ILayoutController {};

// Overrides the sizes the other elements of its object report; `ignoreLayout` leaves the object out of
// its parent's layout group.
class LayoutElement : public Component, public ILayoutElement {
public:
    std::string TypeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    float GetMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float GetPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float GetFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int LayoutPriority() const override { return 1; }
    void Load(FieldReader& fields) override;
};

// Queries over every layout element of an object (highest priority with an opinion wins).
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the min size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

// Runs the layout passes at once over `root` and everything below it.
// Layout also runs for every canvas in UpdateCanvases, so marking is only a request for that.
struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void MarkLayoutForRebuild(RectTransform* /*rect*/) {}
};

}  // namespace engine::ui
