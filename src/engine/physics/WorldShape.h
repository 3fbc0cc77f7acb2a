#pragma once
// WorldShape: a collider's volume placed in world space (oriented box, sphere or capsule), with the ray
// and overlap tests every physics query is built from.

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace engine {

struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    Vec3 center{0.0f};                                 // every kind
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: orthonormal axes
    Vec3 half{0.0f};                                   // box: half extents along the axes
    float radius = 0.0f;                               // sphere, capsule
    Vec3 a{0.0f}, b{0.0f};                             // capsule: ends of the core segment

    static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static WorldShape Sphere(const Vec3& center, float radius);
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);

    Bounds bounds() const;
    // False for NaN or infinite placement (a transform gone bad must not poison queries).
    bool IsFinite() const;
    // Entry point of a ray starting outside the shape, within maxDistance; a ray starting inside hits
    // nothing.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const;
    // Touching counts as overlapping.
    bool Overlaps(const WorldShape& other) const;
    // Squared distance from a point to the shape (0 inside).
    float SqrDistance(const Vec3& p) const;
};

}  // namespace engine
