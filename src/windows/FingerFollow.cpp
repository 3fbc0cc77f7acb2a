#include "windows/FingerFollow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

void FingerFollow::Place() {
    engine::Transform* t = target.Get();
    if (!t) return;
    auto* rt = engine::ui::RectTransform::Of(gameObject());
    // A rect that was never laid out under its new parent would put itself back on its anchor first.
    if (rt) rt->Apply();
    // Point at the middle of the target, wherever its pivot is (the main window's buttons pivot on their
    // bottom edge, which put the ring over their labels).
    engine::Vec3 at = t->position();
    if (auto* target = engine::ui::RectTransform::Of(t->gameObject())) {
        engine::Vec3 corners[4];
        target->GetWorldCorners(corners);
        at = (corners[0] + corners[2]) * 0.5f;
    }
    transform().SetPosition(at);
    if (rt) rt->Apply();
}

void FingerFollow::LateUpdate() { Place(); }
