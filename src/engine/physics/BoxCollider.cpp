/*
 * Works out the world-space box of a collider and keeps it until the transform's stamp, the centre
 * or the size changes.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace engine {

const WorldShape& BoxCollider::PlacedShape() const {
    const Transform& t = transform();
    const uint64_t stamp = t.worldStamp();
    if (stamp == shapeStamp_ && center == shapeCenter_ && size == shapeSize_) return shape_;
    // The box is given by half extents: a size of 2 at scale 3 becomes 3 on that axis.
    shape_ = WorldShape::Box(t.TransformPoint(center), t.rotation(), size * t.lossyScale() * 0.5f);
    shapeStamp_ = stamp;
    Placed(shape_);
    shapeCenter_ = center;
    shapeSize_ = size;
    return shape_;
}

void BoxCollider::Load(FieldReader& fields) {
    Collider::Load(fields);
    Vec3 s = fields.Vector3("size", size);
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) || s.x < 0 || s.y < 0 || s.z < 0) {
        fields.BadValue("size", "must be three finite, non-negative numbers; using 1, 1, 1");
        s = Vec3(1.0f);
    }
    // Assigned only after the check, so a bad value in the data never reaches the field.
    size = s;
}

}  // namespace engine
