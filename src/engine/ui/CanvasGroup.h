#pragma once
// CanvasGroup: alpha, raycast blocking and interactability for a whole branch of UI. Nested groups
// multiply (alpha) or combine (flags) up to a group that ignores its parents.

#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    std::string TypeName() const override { return "CanvasGroup"; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Load(FieldReader& fields) override;

    // The combined values for an object from the enabled groups on it and above it.
    static float GroupAlpha(const GameObject& go);
    static bool BlocksRaycasts(const GameObject& go);
    static bool Interactable(const GameObject& go);
};

}  // namespace engine::ui
