/*
 * Places a ball in world space for the physics queries and loads its radius with a fallback.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace engine {

WorldShape SphereCollider::GetWorldShape() const {
    const Transform& t = transform();
    // Mirrored axes count by size: scale (1, -3, 2) with radius 0.5 gives a world radius of 1.5.
    Vec3 s = glm::abs(t.lossyScale());
    return WorldShape::Sphere(t.TransformPoint(center), radius * std::max({s.x, s.y, s.z}));
}

void SphereCollider::Load(FieldReader& fields) {
    Collider::Load(fields);
    float r = fields.Float("radius", radius);
    if (!std::isfinite(r) || r < 0) {
        fields.BadValue("radius", "must be a finite, non-negative number; using 0.5");
        r = 0.5f;
    }
    radius = r;
}

}  // namespace engine
