#pragma once
// RotateProxy: spins its object about its own axes, `speed` degrees per second on x, y and z.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Tallow {

class RotateProxy : public engine::Component {
public:
    std::string TypeName() const override { return "RotateProxy"; }

    engine::Vec3 speed{0, 0, 0};

    void Load(engine::FieldReader& fields) override;

protected:
    void Update() override;
};

}  // namespace Tallow
