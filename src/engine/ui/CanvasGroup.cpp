#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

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
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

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
