/*
 * Turns radius, height and direction into a world-space capsule, kept until the transform's stamp
 * or one of the fields changes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace engine {

const WorldShape& CapsuleCollider::PlacedShape() const {
    const Transform& t = transform();
    const uint64_t stamp = t.worldStamp();
    if (stamp == shapeStamp_ && center == shapeCenter_ && radius == shapeRadius_ && height == shapeHeight_ &&
        direction == shapeDirection_)
        return shape_;
    // The field is public and indexes a vector below, so a value outside 0..2 counts as 1 here
    // too.
    int dir = direction >= 0 && direction <= 2 ? direction : 1;
    Vec3 s = glm::abs(t.lossyScale());
    // The larger scale of the two axes across the capsule counts: along y with scale (2, 1, 3),
    // radius 0.5 becomes 1.5.
    float r = radius * std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
    // Never below r, so `core` cannot go negative: height 2 and radius 0.5 give a core of 0.5,
    // while height 0.5 gives 0, a sphere.
    float halfHeight = std::max(height * s[dir] * 0.5f, r);
    Vec3 unit(0.0f);
    unit[dir] = 1.0f;
    Vec3 axis = t.rotation() * unit;
    Vec3 c = t.TransformPoint(center);
    float core = halfHeight - r;
    shape_ = WorldShape::Capsule(c - axis * core, c + axis * core, r);
    shapeStamp_ = stamp;
    Placed(shape_);
    shapeCenter_ = center;
    shapeRadius_ = radius;
    shapeHeight_ = height;
    shapeDirection_ = direction;
    return shape_;
}

void CapsuleCollider::Load(FieldReader& fields) {
    Collider::Load(fields);
    float r = fields.Float("radius", radius);
    if (!std::isfinite(r) || r < 0) {
        fields.BadValue("radius", "must be a finite, non-negative number; using 0.5");
        r = 0.5f;
    }
    radius = r;
    float h = fields.Float("height", height);
    if (!std::isfinite(h) || h < 0) {
        fields.BadValue("height", "must be a finite, non-negative number; using 2");
        h = 2.0f;
    }
    height = h;
    int d = fields.Int("direction", direction);
    if (d < 0 || d > 2) {
        fields.BadValue("direction", "must be 0 (x), 1 (y) or 2 (z); using 1");
        d = 1;
    }
    direction = d;
}

}  // namespace engine
