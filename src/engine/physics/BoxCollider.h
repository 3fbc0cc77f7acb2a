#pragma once
// BoxCollider: a box of `size` around `center`, turned and scaled with its object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f, 1.0f, 1.0f};

    const WorldShape& PlacedShape() const override;
    void Load(FieldReader& fields) override;

private:
    // The shape of the last call, kept while the placement, centre and size stay (boxes are most of the
    // colliders the trigger step reads every frame, and most stand still).
    mutable WorldShape shape_{};
    mutable uint64_t shapeStamp_ = 0;
    mutable Vec3 shapeCenter_{0}, shapeSize_{0};
};

}  // namespace engine
