/*
 * Computes points on a raised line and around a centre, from the arguments alone.
 */
#include "framework/tools/EMath.h"

#include <algorithm>
#include <cmath>

namespace Tallow {

engine::Vec3 EMath::Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    // Zero at t = 0 and t = 1; with height 2, t = 0.25 gives 1.5.
    const float arc = 4.0f * (height * t - height * t * t);
    return {start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * c + arc,
            start.z + (end.z - start.z) * c};
}

engine::Vec3 EMath::GetRotPos(const engine::Vec3& pos1, const engine::Vec3& centerPos, float angle,
                              bool yAxis) {
    const engine::Vec3 d = pos1 - centerPos;
    const float a = angle * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    // A positive angle turns +x towards +z: offset (1, 0, 0) at 90 degrees becomes about (0, 0,
    // 1).
    if (yAxis) return {centerPos.x + d.x * cs - d.z * sn, centerPos.y, centerPos.z + d.z * cs + d.x * sn};
    return {centerPos.x + d.x * cs - d.y * sn, centerPos.y + d.y * cs + d.x * sn, centerPos.z};
}

}  // namespace Tallow
