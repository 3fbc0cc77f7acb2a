#pragma once
// FitInParent: shrinks a window's panel evenly when its parent (the screen) is smaller than the panel
// plus a margin, so that a short or landscape screen shows the whole panel instead of cutting it off.
// Never grows it.

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

class FitInParent : public engine::Component, public engine::ui::ILayoutSelfController {
public:
    std::string TypeName() const override { return "FitInParent"; }

    float margin = 24.0f;  // kept free on every side, in the parent's units

    void SetLayout(int axis) override;
    void Load(engine::FieldReader& fields) override;
};
