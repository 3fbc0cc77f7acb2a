#pragma once
// PointProxy: marks an empty scene object as a named point of a world's map (its object's name).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tallow {

class PointProxy : public engine::Component {
public:
    std::string TypeName() const override { return "PointProxy"; }

    engine::Vec3 Position() const { return transform().position(); }
    engine::Vec3 EularAngles() const { return transform().eulerAngles(); }
    engine::Vec3 Forward() const { return transform().forward(); }
};

}  // namespace Tallow
