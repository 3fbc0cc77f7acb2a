#pragma once
// SphereCollider: a ball of `radius`, scaled by the largest axis of its object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    const WorldShape& PlacedShape() const override;
    void Load(FieldReader& fields) override;

private:
    // The shape of the last call, kept while the placement and the fields stay.
    mutable WorldShape shape_{};
    mutable uint64_t shapeStamp_ = 0;
    mutable Vec3 shapeCenter_{0};
    mutable float shapeRadius_ = -1;
};

}  // namespace engine
