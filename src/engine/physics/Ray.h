#pragma once
// Ray and RaycastHit: what ray casts take and give back.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Transform;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length once handed to a query
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Transform* transform() const;
};

}  // namespace engine
