/*
 * Copies the row's own text into the target box; nothing happens when either text is missing.
 */
#include "platform/privacy/SetLogText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void SetLogText::SetTargetText() {
    engine::ui::Text* target = targetText.Get();
    engine::ui::Text* own = gameObject().GetComponentInChildren<engine::ui::Text>(true);
    if (target && own) target->SetText(own->text());
}
