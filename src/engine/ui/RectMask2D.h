#pragma once
// RectMask2D and Mask: clip everything below the object to its rectangle. Mask also decides whether
// its own graphic is drawn (`showMaskGraphic`); both clip to the axis-aligned bounds of the rect.

#include "engine/scene/Component.h"

namespace engine::ui {

class RectMask2D : public Component {
public:
    std::string TypeName() const override { return "RectMask2D"; }
};

class Mask : public Component {
public:
    std::string TypeName() const override { return "Mask"; }
    bool showMaskGraphic = true;
    void Load(FieldReader& fields) override;
};

}  // namespace engine::ui
