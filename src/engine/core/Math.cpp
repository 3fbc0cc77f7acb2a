#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& deg) {
    Vec3 r = glm::radians(deg);
    // Most rotations turn about one or two axes: a zero angle is an exact identity, left out.
    Quat q = r.y != 0.0f ? glm::angleAxis(r.y, Vec3(0, 1, 0)) : Quat(1, 0, 0, 0);
    if (r.x != 0.0f) q = q * glm::angleAxis(r.x, Vec3(1, 0, 0));
    if (r.z != 0.0f) q = q * glm::angleAxis(r.z, Vec3(0, 0, 1));
    return q;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of y * x * z.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or 270 only y and z combined are determined, so y carries both: (90, 50, 20)
        // returns (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 d = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
        if (std::fabs(d[i]) < 1e-4f || std::fabs(d[i] - 360.0f) < 1e-4f) d[i] = 0.0f;
    }
    return d;
}

}  // namespace engine
