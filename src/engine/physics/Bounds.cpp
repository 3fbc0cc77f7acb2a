/*
 * Builds, tests and grows boxes by working on their two corners, one axis at a time.
 */
#include "engine/physics/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::FromCenterSize(const Vec3& center, const Vec3& size) {
    // A negative size gives the same box as its positive counterpart, so min stays below max.
    Vec3 half = glm::abs(size) * 0.5f;
    return {center - half, center + half};
}

Bounds Bounds::FromMinMax(const Vec3& a, const Vec3& b) { return {glm::min(a, b), glm::max(a, b)}; }

bool Bounds::Contains(const Vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Boxes that merely share a face count as intersecting.
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

void Bounds::Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
}

// A negative amount shrinks the box; beyond half its size on an axis, min passes max and IsValid
// turns false.
void Bounds::Expand(float amount) {
    min -= Vec3(amount);
    max += Vec3(amount);
}

bool Bounds::IsValid() const {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(min[i]) || !std::isfinite(max[i]) || min[i] > max[i]) return false;
    return true;
}

}  // namespace engine
