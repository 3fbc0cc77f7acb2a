#pragma once
// CapsuleCollider: a capsule of `height` (end to end) and `radius` along the local axis `direction`
// (0 = x, 1 = y, 2 = z).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    const WorldShape& PlacedShape() const override;
    void Load(FieldReader& fields) override;

private:
    // The shape of the last call, kept while the placement and the fields stay (a worker at a machine
    // stands still for seconds).
    mutable WorldShape shape_{};
    mutable uint64_t shapeStamp_ = 0;
    mutable Vec3 shapeCenter_{0};
    mutable float shapeRadius_ = 0, shapeHeight_ = 0;
    mutable int shapeDirection_ = -1;
};

}  // namespace engine
