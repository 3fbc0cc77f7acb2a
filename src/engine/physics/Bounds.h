#pragma once
// Bounds: an axis-aligned box in world space (collider extents, graph update regions).

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    static Bounds FromCenterSize(const Vec3& center, const Vec3& size);
    static Bounds FromMinMax(const Vec3& a, const Vec3& b);

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // Inclusive of the faces.
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& other);
    // Grows every face outwards by `amount`.
    void Expand(float amount);
    // Every coordinate finite and min <= max on each axis.
    bool IsValid() const;
};

}  // namespace engine
