/*
 * Stacks the active children downwards and opens a column to the right when the next one would
 * pass the height the parent leaves free.
 */
#include "windows/BoostColumn.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void BoostColumn::Load(engine::FieldReader& f) {
    top = std::max(0.0f, f.Float("top", top));
    bottom = std::max(0.0f, f.Float("bottom", bottom));
    spacing = std::max(0.0f, f.Float("spacing", spacing));
}

void BoostColumn::SetLayout(int axis) {
    if (axis != 1) return;  // once both sizes are known
    engine::Transform* parent = transform().parent();
    auto* room = parent ? engine::ui::RectTransform::Of(parent->gameObject()) : nullptr;
    if (!room) return;
    const float height = std::max(0.0f, room->rect().height - top - bottom);
    // Children are anchored and pivoted at their top-left corner: positions run right and down from ours.
    float x = 0, y = 0, columnWidth = 0;
    for (engine::Transform* c : transform().children()) {
        if (!c->gameObject().activeSelf()) continue;
        auto* rt = engine::ui::RectTransform::Of(c->gameObject());
        if (!rt) continue;
        const engine::Vec2 size = rt->sizeDelta();
        // With height 200, spacing 14 and buttons of 90 by 90, the second sits at 104 and ends at
        // 194; the third would end at 298, so it starts a column at x 104. The `y > 0` test lets a
        // button taller than the room stay at the top of its column.
        if (y > 0 && y + size.y > height) {
            x += columnWidth + spacing;
            y = 0;
            columnWidth = 0;
        }
        const engine::Vec2 at(x, -y);
        // An unchanged layout writes no positions.
        if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
        y += size.y + spacing;
        columnWidth = std::max(columnWidth, size.x);
    }
}
