/*
 * Builds the camera and light snapshot for one target size: the world-to-clip matrix feeds its
 * inverse and the culling planes, and the main light, or a fixed default when there is none,
 * supplies the shading values.
 */
#include "engine/render/FrameView.h"

#include <algorithm>

#include "engine/render/Projection.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

FrameView FrameView::Of(const Camera& cam, int width, int height) {
    FrameView v;
    Transform& ct = cam.transform();
    v.cameraPosition = ct.position();
    v.cameraForward = ct.forward();
    Mat4 camWorld = ct.localToWorldMatrix();
    v.cameraRight = glm::normalize(Vec3(camWorld[0]));
    v.cameraUp = glm::normalize(Vec3(camWorld[1]));
    v.orthographic = cam.orthographic;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    v.viewProj = ProjectionMatrix(cam, aspect) * ViewMatrix(cam);
    v.invViewProj = glm::inverse(v.viewProj);
    // Gribb-Hartmann: the planes come straight out of the rows of the matrix.
    glm::mat4 t = glm::transpose(v.viewProj);
    v.planes[0] = t[3] + t[0], v.planes[1] = t[3] - t[0], v.planes[2] = t[3] + t[1];
    v.planes[3] = t[3] - t[1], v.planes[4] = t[3] + t[2], v.planes[5] = t[3] - t[2];
    // Scaling all four components by the normal's length makes the plane equation give a true
    // distance: (0, 0, 2, 6) becomes (0, 0, 1, 3). The lower bound avoids dividing by zero for a
    // degenerate normal.
    for (Vec4& p : v.planes) p /= std::max(1e-8f, glm::length(Vec3(p)));

    Light* light = Light::main();
    Vec3 lightDir = light ? -light->transform().forward() : glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
    v.lightDirection = glm::normalize(lightDir);
    Color lc = light ? light->color : Color{1, 1, 1, 1};
    float li = light ? light->intensity : 1.0f;
    v.lightColor = Vec3(lc.r * li, lc.g * li, lc.b * li);
    v.ambient = light ? light->ambient : Color{0.35f, 0.38f, 0.45f, 1};
    return v;
}

}  // namespace engine
