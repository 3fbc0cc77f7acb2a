#pragma once
// RoomFit: keeps a full-screen window part laid out in a room of at least `minHeight` units, scaled down
// evenly where its parent is shorter (a landscape screen at a large interface scale), so that what sits
// along its edges keeps its place and nothing is pushed off the screen. Otherwise it fills its parent.

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

class RoomFit : public engine::Component, public engine::ui::ILayoutSelfController {
public:
    std::string TypeName() const override { return "RoomFit"; }

    float minHeight = 650.0f;

    // The scale it is drawn at in a parent of this height: 1 with room enough.
    float ScaleFor(float parentHeight) const;
    void SetLayout(int axis) override;
    void Load(engine::FieldReader& fields) override;
};
