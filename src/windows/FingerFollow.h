#pragma once
// FingerFollow: keeps the tutorial's finger on the button it points at, so that a layout pass or a
// resized screen does not leave it pointing at empty space.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class FingerFollow : public engine::Component {
public:
    std::string TypeName() const override { return "FingerFollow"; }

    engine::Ref<engine::Transform> target;

    // Puts the finger on the target now.
    void Place();

protected:
    void LateUpdate() override;
};
