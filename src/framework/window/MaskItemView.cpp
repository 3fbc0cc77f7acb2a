/*
 * Slips a mask into the sibling order beside a window and later hides it for reuse.
 */
#include "framework/window/MaskItemView.h"

void MaskItemView::SetData(engine::Transform* winTR) {
    engine::GameObject* go = ItemGO.Get();
    if (!go || !winTR) return;
    go->SetLayer(winTR->gameObject().layer());
    go->SetName("Mask");
    go->transform().SetParent(winTR->parent(), false);
    int index = winTR->GetSiblingIndex();
    // For a window at index 2, the mask takes 2 and the window goes to 3, so it draws on top.
    go->transform().SetSiblingIndex(index);
    winTR->SetSiblingIndex(index + 1);
    State = UIMaskState::Use;
    go->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (engine::GameObject* go = ItemGO.Get()) go->SetActive(false);
}
