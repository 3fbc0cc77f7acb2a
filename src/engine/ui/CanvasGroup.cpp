/*
 * Combines the canvas groups on an object and its ancestors into one alpha or flag. The three
 * queries share Walk, which climbs the parents and hands each enabled group to a callback that
 * folds it into the result. Without groups, alpha is 1 and the flags are true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The clamp applies to loaded values only; code that sets alpha directly bypasses it.
void CanvasGroup::Load(FieldReader& f) {
    alpha = std::clamp(f.Float("alpha", alpha), 0.0f, 1.0f);
    interactable = f.Bool("interactable", interactable);
    blocksRaycasts = f.Bool("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = f.Bool("ignoreParentGroups", ignoreParentGroups);
}

namespace {
template <class F>
void Walk(const GameObject& go, F visit) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        auto each = [&](const CanvasGroup* g) {
            if (!g->enabled()) return;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        };
        // UI objects know their groups already; asked every frame for every canvas.
        if (RectTransform* rt = RectTransform::Of(t->gameObject())) {
            for (const CanvasGroup* g : rt->parts().groups) each(g);
        } else if (t->gameObject().GetComponent<CanvasGroup>()) {  // a kept look-up: most have none
            for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) each(g);
        }
        // Tested after the whole object, so groups beside one that ignores its parents still
        // count.
        if (stop) return;
    }
}
}  // namespace

// Two nested groups of 0.5 give 0.25; if the inner one ignores its parents, the result is 0.5.
float CanvasGroup::GroupAlpha(const GameObject& go) {
    float a = 1.0f;
    Walk(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}
bool CanvasGroup::BlocksRaycasts(const GameObject& go) {
    bool on = true;
    Walk(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}
bool CanvasGroup::Interactable(const GameObject& go) {
    bool on = true;
    Walk(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

}  // namespace engine::ui
