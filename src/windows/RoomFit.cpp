/*
 * Sizes a UI rectangle from its parent during layout: the size is divided by a scale and the
 * object is drawn at that same scale, so the two cancel and the parent is exactly covered.
 */
#include "windows/RoomFit.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void RoomFit::Load(engine::FieldReader& f) { minHeight = f.Float("minHeight", minHeight, 1.0f, 1e5f); }

float RoomFit::ScaleFor(float parentHeight) const {
    // A height of 0 or less gives 1, never 0, because SetLayout divides by the result.
    return parentHeight > 0 && parentHeight < minHeight ? parentHeight / minHeight : 1.0f;
}

void RoomFit::SetLayout(int axis) {
    // Before the children are laid out in it.
    if (axis != 0) return;
    auto* rt = engine::ui::RectTransform::Of(gameObject());
    engine::Transform* parent = transform().parent();
    auto* prt = parent ? engine::ui::RectTransform::Of(parent->gameObject()) : nullptr;
    if (!rt || !prt) return;
    const engine::ui::Rect room = prt->rect();
    const float s = ScaleFor(room.height);
    rt->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
    rt->SetPivot(engine::Vec2(0.5f));
    rt->SetAnchoredPosition(engine::Vec2(0));
    // With minHeight 650, a parent of 1040 by 520 gives s = 0.8: laid out at 1300 by 650, drawn at
    // 1040 by 520.
    rt->SetSizeDelta(engine::Vec2(room.width / s, room.height / s));
    if (transform().localScale().x != s) transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
}
