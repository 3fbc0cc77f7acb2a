#pragma once
// BoxCollider: a box of `size` around `center`, turned and scaled with its object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f, 1.0f, 1.0f};

    WorldShape GetWorldShape() const override;
    void Load(FieldReader& fields) override;
};

}  // namespace engine
