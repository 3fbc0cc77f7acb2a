#pragma once
// BoostColumn: lays the main window's boost buttons out down the left edge, from just below the settings
// button to just above the bottom buttons, in the order of its children, and starts another column beside
// the first when a short (landscape) screen has no room for all of them in one. Hidden buttons take no
// place.

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

class BoostColumn : public engine::Component, public engine::ui::ILayoutController {
public:
    std::string TypeName() const override { return "BoostColumn"; }

    float top = 152.0f;     // kept free above, in the parent's units (the settings button)
    float bottom = 250.0f;  // kept free below (the station and facility buttons)
    float spacing = 14.0f;  // between buttons and between columns

    void SetLayout(int axis) override;
    void Load(engine::FieldReader& fields) override;
};
