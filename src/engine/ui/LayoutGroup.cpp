/*
 * Measures and places child rects in rows, columns and grids, and fits a rect to its own content.
 * CalculateLayoutInput stores min, preferred and flexible totals for an axis, and SetLayout then
 * turns the rect's actual size into child positions. Horizontal has to come before vertical: rows
 * and columns gather children_ on axis 0 and reuse it on axis 1, and a flexible grid counts its
 * rows from the width already set. StartOffset and SetChildAlongAxis are the shared last steps
 * that apply padding and alignment and write the child's rect.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

// ---- LayoutGroup ----

RectTransform* LayoutGroup::Self() const { return RectTransform::Of(gameObject()); }

// Keeps hierarchy order, which is the order of placement. Inactive children and those that ignore
// layout take no room. The pointers are not owned and are only as fresh as the last call.
void LayoutGroup::CollectChildren() {
    children_.clear();
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        auto* rt = RectTransform::Of(go);
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) children_.push_back(rt);
    }
}

// Axis 0 is horizontal and 1 vertical. Rows and columns read the totals back in SetLayout, so
// measuring must come first for the same axis.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// The anchor values run row by row through a 3 × 3 table, so the remainder gives the column and
// the whole division the row. Value 5 gives 1 on x and 0.5 on y, the right end of the middle row.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;  // y: upper 0, middle 0.5, lower 1 (from the top)
}

// Inset at which content of the given length starts. The argument excludes padding, which is added
// here. With width 300, padding 10 left and 20 right, and content 150, the slack is 120, so
// centred content starts at 10 + 60 = 70. Content that is too long makes the slack negative: it
// overflows at the far end when aligned to the start, and on both sides when centred.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    RectTransform* self = Self();
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = self ? self->rect().size()[axis] : 0;
    return (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

// Measured from the edges that padding.left and padding.top belong to, so on axis 1 a larger `pos`
// lies further down.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? 0 : 2, pos, size);
}

namespace {
// Far beyond any screen, and small enough that sums of a few of them stay well inside int and float.
constexpr int kMaxUiLength = 100000;
}  // namespace

void LayoutGroup::Load(FieldReader& f) {
    if (const auto* p = f.Raw("padding")) {
        // Parsed into a copy, so that a value that is wrong halfway through leaves the current
        // padding whole.
        RectOffset read;
        // This order is also the order of the array form, [l, r, t, b], and has to match `names`
        // below.
        int* sides[4] = {&read.left, &read.right, &read.top, &read.bottom};
        bool ok = p->is_object() || (p->is_array() && p->size() == 4);
        if (ok && p->is_object()) {
            const char* names[4] = {"left", "right", "top", "bottom"};
            for (int i = 0; i < 4 && ok; ++i)
                if (auto it = p->find(names[i]); it != p->end()) ok = FieldReader::ToInt(*it, *sides[i]);
        } else if (ok) {
            for (int i = 0; i < 4 && ok; ++i) ok = FieldReader::ToInt((*p)[i], *sides[i]);
        }
        for (int* side : sides) ok = ok && *side >= -kMaxUiLength && *side <= kMaxUiLength;
        if (ok)
            padding = read;
        else
            f.BadValue("padding", "expected {left,right,top,bottom} or [l,r,t,b] of whole numbers in -" +
                                      std::to_string(kMaxUiLength) + ".." + std::to_string(kMaxUiLength));
    }
    if (f.Has("childAlignment")) {
        std::string a = f.String("childAlignment");
        if (!ParseTextAnchor(a, childAlignment)) f.BadValue("childAlignment", "unknown anchor '" + a + "'");
    }
}

// ---- Horizontal / vertical ----

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                 float& min, float& pref, float& flex) const {
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // the group neither shrinks nor grows it.
    if (!control) {
        min = child->rect().size()[axis];
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(*child, axis);
        pref = LayoutUtility::GetPreferredSize(*child, axis);
        flex = LayoutUtility::GetFlexibleSize(*child, axis);
    }
    // Forced expansion gives even an inflexible child a share of the spare room. An uncontrolled
    // child keeps its size and is aligned within that larger slot.
    if (expand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True on the cross axis: horizontal for a column, vertical for a row. There the largest child
    // decides; on the main axis the children add up.
    bool alongOther = vertical_ ^ (axis == 1);
    float tMin = pad, tPref = pad, tFlex = 0;
    for (RectTransform* child : children_) {
        float mn, pf, fx;
        ChildSizes(child, axis, control, expand, mn, pf, fx);
        if (alongOther) {
            tMin = std::max(mn + pad, tMin);
            tPref = std::max(pf + pad, tPref);
            tFlex = std::max(fx, tFlex);
        } else {
            tMin += mn + spacing;
            tPref += pf + spacing;
            tFlex += fx;
        }
    }
    // The loop adds one gap per child, one more than there are between them. Three children of 50
    // with spacing 10 and padding 20 come to 20 + 3 × 60 - 10 = 190.
    if (!alongOther && !children_.empty()) {
        tMin -= spacing;
        tPref -= spacing;
    }
    // Preferred is never stored below min, so SetLayout can interpolate from one to the other.
    SetLayoutInputForAxis(tMin, std::max(tMin, tPref), tFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    RectTransform* self = Self();
    if (!self) return;
    if (axis == 0) CollectChildren();
    float size = self->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOther = vertical_ ^ (axis == 1);
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float inner = size - pad;
    // A copy is reversed, because children_ is used again in the vertical pass and must keep
    // hierarchy order.
    std::vector<RectTransform*> order = children_;
    if (reverseArrangement) std::reverse(order.begin(), order.end());
    if (alongOther) {
        for (RectTransform* child : order) {
            float mn, pf, fx;
            ChildSizes(child, axis, control, expand, mn, pf, fx);
            // On the cross axis each child is sized by itself: up to its preferred size, or to the
            // whole inner size when flexible, but not below its min. With 180 inside, a child of
            // min 50 and preferred 120 gets 120, or 180 if flexible. The inner max keeps the upper
            // bound from falling below the lower one, which std::clamp requires.
            float required = std::clamp(inner, mn, std::max(mn, fx > 0 ? size : pf));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = child->rect().size()[axis];
                // `required` is the slot and `own` the child's unchanged size; the alignment
                // splits the difference. A child of 100 centred in a slot of 180 moves in by 40.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float multiplier = 0;
    float surplus = size - totalPreferred_[axis];
    // Room beyond the preferred total goes to the flexible children by weight: a surplus of 60
    // over a total weight of 3 gives a child of weight 2 another 40. If none is flexible, the
    // children move as one block by the alignment; `pad` is taken off because StartOffset adds it
    // again.
    if (surplus > 0) {
        if (totalFlexible_[axis] == 0)
            pos = StartOffset(axis, totalPreferred_[axis] - pad);
        else if (totalFlexible_[axis] > 0)
            multiplier = surplus / totalFlexible_[axis];
    }
    float lerp = 0;
    // Between the min and preferred totals, every child moves the same fraction of its own way:
    // with totals 100 and 200 and a size of 150, each sits halfway. Below the min total the
    // fraction stays 0 and the children overflow. Equal totals are skipped to avoid dividing by
    // zero.
    if (totalMin_[axis] != totalPreferred_[axis])
        lerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
    for (RectTransform* child : order) {
        float mn, pf, fx;
        ChildSizes(child, axis, control, expand, mn, pf, fx);
        float childSize = mn + (pf - mn) * lerp + fx * multiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = child->rect().size()[axis];
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children still spread
        // out when expansion is forced.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Load(FieldReader& f) {
    LayoutGroup::Load(f);
    spacing = f.Float("spacing", spacing, -kMaxUiLength, kMaxUiLength);
    childForceExpandWidth = f.Bool("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = f.Bool("childForceExpandHeight", childForceExpandHeight);
    childControlWidth = f.Bool("childControlWidth", childControlWidth);
    childControlHeight = f.Bool("childControlHeight", childControlHeight);
    reverseArrangement = f.Bool("reverseArrangement", reverseArrangement);
}

// ---- Grid ----

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    int count = static_cast<int>(children_.size());
    // Used as a divisor below, so it must be at least 1.
    int n = std::max(1, constraintCount);
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        if (constraint == GridConstraint::FixedColumnCount) {
            minCols = prefCols = n;
        } else if (constraint == GridConstraint::FixedRowCount) {
            // Division rounded up: 7 children in 3 rows need 3 columns.
            minCols = prefCols = (count + n - 1) / n;
        } else {
            minCols = 1;
            // Without a constraint the grid prefers to be about square, so 7 children ask for 3
            // columns, while a single column is the least it accepts.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x,
                              padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
        return;
    }
    int minRows;
    if (constraint == GridConstraint::FixedColumnCount) {
        minRows = (count + n - 1) / n;
    } else if (constraint == GridConstraint::FixedRowCount) {
        minRows = n;
    } else {
        // The row count follows from how many columns fit the current width, so the horizontal
        // pass must already have set it. With width 340, padding 20, cells of 100 and spacing 10,
        // 330 / 110 gives 3 columns, and 7 children take 3 rows. The added 0.001 keeps an exact
        // fit from being rounded down to 2.
        RectTransform* self = Self();
        float width = self ? self->rect().width : 0;
        int across =
            std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                    std::max(0.001f, cellSize.x + spacing.x))));
        minRows = (count + across - 1) / across;
    }
    float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed once the vertical pass comes, when the grid's own size is final.
    if (axis == 0) return;
    RectTransform* self = Self();
    if (!self) return;
    CollectChildren();
    int count = static_cast<int>(children_.size());
    if (count == 0) return;
    Rect r = self->rect();
    int cellsX = 1, cellsY = 1;
    int n = std::max(1, constraintCount);
    auto fit = [](float avail, float cell, float gap) {
        if (cell + gap <= 0) return INT_MAX;
        return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
    };
    if (constraint == GridConstraint::FixedColumnCount) {
        cellsX = n;
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (constraint == GridConstraint::FixedRowCount) {
        cellsY = n;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        cellsX = fit(r.width - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = fit(r.height - padding.vertical(), cellSize.y, spacing.y);
    }
    // The corner's value is read as two flags: the remainder mirrors the columns, the half mirrors
    // the rows.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    // `perMain` is how many cells fill one line along the start axis before wrapping. `actualX`
    // and `actualY` are the cells in use rather than those that would fit, so alignment acts on
    // the occupied block: 3 children in a row with room for 5 are centred as 3.
    int perMain, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, (count + perMain - 1) / perMain);
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMain - 1) / perMain);
    }
    Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                  actualY * cellSize.y + (actualY - 1) * spacing.y);
    Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        // Cells are numbered from the upper left and mirrored afterwards. With 3 per row, child 3
        // lands in column 0 of row 1; starting from the right moves it to column 2.
        if (startAxis == GridAxis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Every cell has the same size, whatever the child's own size or layout elements say.
        SetChildAlongAxis(children_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

void GridLayoutGroup::Load(FieldReader& f) {
    LayoutGroup::Load(f);
    // Rejects the whole vector if either component is out of range, and keeps the current value.
    // Written as "inside the range" so that NaN fails the test too.
    auto inRange = [&](const char* key, Vec2 v, Vec2 def, float lo) {
        if (v.x >= lo && v.y >= lo && v.x <= kMaxUiLength && v.y <= kMaxUiLength) return v;
        f.BadValue(
            key, "is outside " + std::to_string(static_cast<int>(lo)) + ".." + std::to_string(kMaxUiLength));
        return def;
    };
    cellSize = inRange("cellSize", f.Vector2("cellSize", cellSize), cellSize, 0.0f);
    spacing = inRange("spacing", f.Vector2("spacing", spacing), spacing, -kMaxUiLength);
    std::string corner = f.String("startCorner", "UpperLeft");
    startCorner = corner == "UpperRight"   ? GridCorner::UpperRight
                  : corner == "LowerLeft"  ? GridCorner::LowerLeft
                  : corner == "LowerRight" ? GridCorner::LowerRight
                                           : GridCorner::UpperLeft;
    startAxis = f.String("startAxis", "Horizontal") == "Vertical" ? GridAxis::Vertical : GridAxis::Horizontal;
    std::string c = f.String("constraint", "Flexible");
    constraint = c == "FixedColumnCount" ? GridConstraint::FixedColumnCount
                 : c == "FixedRowCount"  ? GridConstraint::FixedRowCount
                                         : GridConstraint::Flexible;
    constraintCount = f.Int("constraintCount", constraintCount, 1, 10000);
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetLayout(int axis) {
    // The two axes are independent. An unconstrained one leaves the rect to its anchors or to a
    // parent group.
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

namespace {
// Any other word, a misspelt one included, means Unconstrained, without a warning.
FitMode ParseFit(const std::string& s) {
    if (s == "MinSize") return FitMode::MinSize;
    if (s == "PreferredSize") return FitMode::PreferredSize;
    return FitMode::Unconstrained;
}
}  // namespace

void ContentSizeFitter::Load(FieldReader& f) {
    horizontalFit = ParseFit(f.String("horizontalFit", "Unconstrained"));
    verticalFit = ParseFit(f.String("verticalFit", "Unconstrained"));
}

}  // namespace engine::ui
