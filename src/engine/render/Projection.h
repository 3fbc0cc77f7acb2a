#pragma once
// Projection: the camera matrices the renderer draws with, and the conversions between world points and
// screen pixels (origin bottom-left, y up, as Input) that agree with the picture exactly.

#include "engine/core/Math.h"

namespace engine {

class Camera;

// World to the camera's GL eye space (the camera looks along its +z; GL's eye looks along -z).
Mat4 ViewMatrix(const Camera& camera);
Mat4 ProjectionMatrix(const Camera& camera, float aspect);

// x, y in pixels; z the distance in front of the camera along its forward (negative: behind it).
Vec3 WorldToScreenPoint(const Camera& camera, const Vec3& world, Vec2 screenSize);
// The world point at pixel (x, y) and distance z in front of the camera.
Vec3 ScreenToWorldPoint(const Camera& camera, const Vec3& screen, Vec2 screenSize);

}  // namespace engine
