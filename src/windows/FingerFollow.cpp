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
    transform().SetPosition(t->position());
    if (rt) rt->Apply();
}

void FingerFollow::LateUpdate() { Place(); }
