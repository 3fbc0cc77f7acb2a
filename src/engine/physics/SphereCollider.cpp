/*
 * Places a ball collider in world space and reloads its radius, rebuilding the shape only when the
 * transform's stamp, the centre or the radius differs from the last call.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace engine {

const WorldShape& SphereCollider::PlacedShape() const {
    const Transform& t = transform();
    const uint64_t stamp = t.worldStamp();
    if (stamp == shapeStamp_ && center == shapeCenter_ && radius == shapeRadius_) return shape_;
    Vec3 s = glm::abs(t.lossyScale());
    // Scale (1, -3, 2) with radius 0.5 gives 1.5, since the largest absolute axis wins.
    shape_ = WorldShape::Sphere(t.TransformPoint(center), radius * std::max({s.x, s.y, s.z}));
    shapeStamp_ = stamp;
    Placed(shape_);
    shapeCenter_ = center;
    shapeRadius_ = radius;
    return shape_;
}

void SphereCollider::Load(FieldReader& fields) {
    Collider::Load(fields);
    float r = fields.Float("radius", radius);
    // The finiteness test catches NaN, which would pass the comparison with 0.
    if (!std::isfinite(r) || r < 0) {
        fields.BadValue("radius", "must be a finite, non-negative number; using 0.5");
        r = 0.5f;
    }
    radius = r;
}

}  // namespace engine
