#pragma once
// LookAtCameraProxy: keeps its object turned exactly like the game camera, so that labels and icons in
// the world always face the screen the same way.

#include "engine/scene/Component.h"

class LookAtCameraProxy : public engine::Component {
public:
    std::string TypeName() const override { return "LookAtCameraProxy"; }

protected:
    void LateUpdate() override;
};
