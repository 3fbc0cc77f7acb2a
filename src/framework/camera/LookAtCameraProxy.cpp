/*
 * Copies the game camera's rotation to its own object in LateUpdate, and does nothing until
 * CameraViewMgr has a camera.
 */
#include "framework/camera/LookAtCameraProxy.h"

#include "engine/scene/Transform.h"
#include "framework/camera/CameraViewMgr.h"

void LookAtCameraProxy::LateUpdate() {
    engine::Transform* cam = CameraViewMgr::Instance().transCamera.Get();
    if (!cam) return;
    const engine::Quat target = cam->rotation();
    // For unit quaternions the dot is the cosine of half the angle between them, so turns under
    // about 0.16 degrees are skipped.
    if (glm::dot(transform().rotation(), target) > 0.999999f) return;
    transform().SetRotation(target);
}
