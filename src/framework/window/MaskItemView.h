#pragma once
// MaskItemView: one pooled dimming mask. Lent to a window it sits directly behind it, under the same
// canvas; given back it is hidden and waits in the pool. Masks are never destroyed.

#include "engine/scene/GameObject.h"
#include "framework/window/WindowInfo.h"

class MaskItemView {
public:
    explicit MaskItemView(engine::GameObject* go) : ItemGO(go) {}

    engine::Ref<engine::GameObject> ItemGO;
    UIMaskState State = UIMaskState::None;

    // Places the mask right behind `winTR` (same parent, the window's old sibling index) and shows it.
    void SetData(engine::Transform* winTR);
    // Back to the pool: free and hidden.
    void ClearData();
};
