/*
 * Answers what size an object wants and runs the layout passes over a tree of objects. The
 * rebuilder first lets elements calculate their inputs from the leaves up, then lets controllers
 * set rects from the root down, finishing the horizontal axis before starting the vertical one.
 * Controllers get their children's wishes through the LayoutUtility queries, which combine the
 * elements on one object by priority. Disabled or dying components take no part, and an inactive
 * object cuts off its whole subtree.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <climits>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Keys that are absent keep the current value, so a size not given stays at -1 and leaves the
// choice to other elements.
void LayoutElement::Load(FieldReader& f) {
    ignoreLayout = f.Bool("ignoreLayout", ignoreLayout);
    minWidth = f.Float("minWidth", minWidth);
    minHeight = f.Float("minHeight", minHeight);
    preferredWidth = f.Float("preferredWidth", preferredWidth);
    preferredHeight = f.Float("preferredHeight", preferredHeight);
    flexibleWidth = f.Float("flexibleWidth", flexibleWidth);
    flexibleHeight = f.Float("flexibleHeight", flexibleHeight);
}

namespace {
// Priority beats size, and only equal priorities take the larger value. If a text prefers 80 at
// priority 0 and a LayoutElement says 50 at priority 1, the result is 50; at -1 the LayoutElement
// is skipped and 80 stands. `def` is returned when nobody has an opinion.
template <class F>
float Query(const RectTransform& rect, F get, float def) {
    float best = def;
    int bestPriority = INT_MIN;
    for (const auto& [e, c] : const_cast<RectTransform&>(rect).parts().elements) {
        if (!c->enabled() || c->IsDestroying()) continue;
        float v = get(*e);
        if (v < 0) continue;
        int p = e->LayoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Query(
        rect, [axis](const ILayoutElement& e) { return e.GetMinSize(axis); }, 0.0f);
}
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = Query(
        rect, [axis](const ILayoutElement& e) { return e.GetPreferredSize(axis); }, 0.0f);
    // The two queries may be won by different elements, so the preferred size can come out below
    // the min without this.
    return std::max(pref, GetMinSize(rect, axis));
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Query(
        rect, [axis](const ILayoutElement& e) { return e.GetFlexibleSize(axis); }, 0.0f);
}
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    auto* le = const_cast<RectTransform&>(rect).parts().layoutElement;
    return le && le->enabled() && !le->IsDestroying() && le->ignoreLayout;
}

namespace {
bool Usable(const Component* c) { return c->enabled() && !c->IsDestroying(); }

// Objects without a RectTransform carry no layout but may hold UI objects below them.
void Calculate(GameObject& go, int axis) {
    if (!go.activeInHierarchy()) return;
    // Children go first because a group sums up what its children report.
    for (Transform* child : go.transform().children()) Calculate(child->gameObject(), axis);
    if (RectTransform* rt = RectTransform::Of(go))
        for (const auto& [e, c] : rt->parts().elements)
            if (Usable(c)) e->CalculateLayoutInput(axis);
}
void Set(GameObject& go, int axis) {
    if (!go.activeInHierarchy()) return;
    if (RectTransform* rt = RectTransform::Of(go)) {
        // Copied, as a controller may add components; most objects have none and skip the copy.
        if (!rt->parts().controllers.empty()) {
            auto controllers = rt->parts().controllers;
            for (const auto& [lc, c] : controllers)
                if (Usable(c)) lc->SetLayout(axis);
        }
    }
    // Children follow the object's own controllers, so they see the rect it has just been given.
    for (Transform* child : go.transform().children()) Set(child->gameObject(), axis);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // The vertical Calculate must come after the horizontal Set, since heights may depend on the
    // widths set there.
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root->gameObject(), axis);
        Set(root->gameObject(), axis);
    }
}

}  // namespace engine::ui
