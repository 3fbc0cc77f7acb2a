#pragma once
// LayoutGroup: places the active children of its rect (those not ignoring layout) and reports the
// sizes that needs. Horizontal and vertical groups line children up with spacing, optionally setting
// their sizes (childControl*) and sharing spare room (childForceExpand* / flexible sizes); the grid puts
// fixed-size cells in rows or columns.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float GetMinSize(int axis) const override { return totalMin_[axis]; }
    float GetPreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float GetFlexibleSize(int axis) const override { return totalFlexible_[axis]; }
    void Load(FieldReader& fields) override;

protected:
    void CollectChildren();
    RectTransform* Self() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

    std::vector<RectTransform*> children_;
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = true, childControlHeight = true;
    bool reverseArrangement = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void Load(FieldReader& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& pref,
                    float& flex) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

enum class GridCorner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    std::string TypeName() const override { return "GridLayoutGroup"; }
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void Load(FieldReader& fields) override;
};

enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

// ContentSizeFitter: sizes its own rect to the min or preferred size of what is on it (a layout group or
// a text), per axis.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    std::string TypeName() const override { return "ContentSizeFitter"; }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    void Load(FieldReader& fields) override;
};

}  // namespace engine::ui
