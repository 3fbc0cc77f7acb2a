#pragma once
// SphereCollider: a ball of `radius`, scaled by the largest axis of its object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    WorldShape GetWorldShape() const override;
    void Load(FieldReader& fields) override;
};

}  // namespace engine
