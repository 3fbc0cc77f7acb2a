#pragma once
// CompactRect: other places for a piece of a window when its canvas is narrower or shorter than the room
// the window is drawn for, as a large interface scale makes it. The first place whose limits the canvas
// is within wins; within none, the piece keeps the place the prefab gave it.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

class CompactRect : public engine::Component, public engine::ui::ILayoutSelfController {
public:
    std::string TypeName() const override { return "CompactRect"; }

    struct Place {
        float maxWidth = 0, maxHeight = 0;  // the canvas at most this wide / high (0: any)
        engine::Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        float preferredHeight = -1;  // what the object's LayoutElement asks of a column (-1: as it was)
    };
    std::vector<Place> places;

    // The place for a canvas of this size: an index into `places`, or -1 for the prefab's own.
    int Choose(engine::Vec2 canvas) const;
    void SetLayout(int axis) override;
    void Load(engine::FieldReader& fields) override;

private:
    void Put(const Place& p);
    std::optional<Place> own_;  // the prefab's place, taken before the first change
    int shown_ = -1;
    engine::Ref<engine::ui::RectTransform> canvas_;  // the root canvas it measures
};
