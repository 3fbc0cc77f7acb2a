/*
 * Builds a camera's view and projection matrices and converts points between world and pixels.
 * WorldToScreenPoint goes through both matrices, while ScreenToWorldPoint undoes the projection by
 * hand. Its field of view clamp and aspect must therefore stay equal to those in ProjectionMatrix,
 * or round trips drift.
 */
#include "engine/render/Projection.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

Mat4 ViewMatrix(const Camera& camera) {
    // The flip applies after the move to local space: a point 5 units ahead has local z 5 and eye
    // z -5.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * camera.transform().worldToLocalMatrix();
}

Mat4 ProjectionMatrix(const Camera& c, float aspect) {
    if (!(aspect > 0)) aspect = 1.0f;
    float nearClip = std::max(1e-3f, c.nearClip);
    // Near stays positive and far beyond it, because equal planes would divide by zero in the
    // matrix.
    float farClip = std::max(nearClip + 1e-2f, c.farClip);
    if (c.orthographic)
        return glm::ortho(-c.orthographicSize * aspect, c.orthographicSize * aspect, -c.orthographicSize,
                          c.orthographicSize, nearClip, farClip);
    return glm::perspective(glm::radians(std::clamp(c.fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
}

Vec3 WorldToScreenPoint(const Camera& camera, const Vec3& world, Vec2 size) {
    size = glm::max(size, Vec2(1.0f));
    Vec4 eye = ViewMatrix(camera) * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(camera, size.x / size.y) * eye;
    float depth = -eye.z;
    // In perspective, w is zero for points in the camera's own plane, so the screen centre stands
    // in for the division.
    if (std::abs(clip.w) < 1e-8f) return Vec3(size * 0.5f, depth);
    Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc * 0.5f + 0.5f) * size, depth);
}

Vec3 ScreenToWorldPoint(const Camera& camera, const Vec3& screen, Vec2 size) {
    size = glm::max(size, Vec2(1.0f));
    Vec2 ndc = Vec2(screen) / size * 2.0f - 1.0f;
    float aspect = size.x / size.y;
    Vec3 eye;
    if (camera.orthographic) {
        eye = Vec3(ndc.x * camera.orthographicSize * aspect, ndc.y * camera.orthographicSize, -screen.z);
    } else {
        float t = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        // At a 90 degree field of view t is 1, so ndc.x 0.5, aspect 1 and distance 10 give eye x
        // 5.
        eye = Vec3(ndc.x * t * aspect * screen.z, ndc.y * t * screen.z, -screen.z);
    }
    return Vec3(glm::inverse(ViewMatrix(camera)) * Vec4(eye, 1.0f));
}

}  // namespace engine
