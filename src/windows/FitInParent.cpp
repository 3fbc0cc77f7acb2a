/*
 * Scales the object down during layout until its rect plus the margin fits the parent's rect. The
 * factor comes from the unscaled sizes, so repeated passes give the same result.
 */
#include "windows/FitInParent.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void FitInParent::Load(engine::FieldReader& f) { margin = std::max(0.0f, f.Float("margin", margin)); }

void FitInParent::SetLayout(int axis) {
    if (axis != 1) return;  // once both sizes are known
    auto* rt = engine::ui::RectTransform::Of(gameObject());
    engine::Transform* parent = transform().parent();
    auto* prt = parent ? engine::ui::RectTransform::Of(parent->gameObject()) : nullptr;
    if (!rt || !prt) return;
    const engine::ui::Rect own = rt->rect(), room = prt->rect();
    if (own.width <= 0 || own.height <= 0) return;
    // The tighter axis decides. A panel of 800 x 1200 in a room of 700 x 1000 with margin 24 gives
    // 652 / 800 = 0.815 and 952 / 1200 = 0.793, so 0.793 is used.
    float s =
        std::min({1.0f, (room.width - 2 * margin) / own.width, (room.height - 2 * margin) / own.height});
    // A parent smaller than the two margins would give a zero or negative scale.
    s = std::max(s, 0.1f);
    if (transform().localScale().x != s) transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
}
