#pragma once
// EMath: the curves and rotations that flying items and orbiting figures follow. The sky change is in
// framework/camera/EMathSky.h.

#include "engine/core/Math.h"

namespace Tallow::EMath {

// The point at t on a straight line from start to end, raised by an arc that peaks `height` above
// the middle at t = 0.5. The line is clamped to 0..1; the arc is not, so t beyond 1 dips below.
engine::Vec3 Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t);

// pos1 turned about centerPos by `angle` degrees: in the horizontal plane when yAxis (the result
// takes the centre's height), else in the x-y plane (the result takes the centre's z).
engine::Vec3 GetRotPos(const engine::Vec3& pos1, const engine::Vec3& centerPos, float angle, bool yAxis);
}  // namespace Tallow::EMath
