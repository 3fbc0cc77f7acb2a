#pragma once
// FrameView: what a frame is seen through — the main camera's matrices, position and axes, the planes of
// its view for culling, and the light the lit surfaces are shaded with.

#include "engine/core/Math.h"

namespace engine {

class Camera;

struct FrameView {
    Mat4 viewProj{1.0f}, invViewProj{1.0f};
    Vec3 cameraPosition{0}, cameraForward{0, 0, 1}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    bool orthographic = false;
    // Frustum planes (normal towards the inside, unit length) for culling by bounding volume.
    Vec4 planes[6];
    Vec3 lightDirection{0, 1, 0};  // unit, towards the light
    Vec3 lightColor{1, 1, 1};      // colour × intensity
    Color ambient{0.35f, 0.38f, 0.45f, 1};

    // The view of `camera` on a target of this size in pixels, lit by the scene's main light.
    static FrameView Of(const Camera& camera, int width, int height);
};

}  // namespace engine
