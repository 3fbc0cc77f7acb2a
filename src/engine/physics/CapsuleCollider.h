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

    WorldShape GetWorldShape() const override;
    void Load(FieldReader& fields) override;
};

}  // namespace engine
