#pragma once
// CameraViewMgr: owns the game camera control over the scene's main camera and runs it every frame,
// first in the view update. The map number and station grade that the wide view depends on come from
// the construction model, through CameraWorld.

#include <memory>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/base/Singleton.h"
#include "framework/camera/CameraCtrl.h"

class CameraViewMgr : public Singleton<CameraViewMgr> {
public:
    // Takes the main camera and builds the camera control; logged and skipped without a main camera.
    void Init();
    // Follows, or runs gestures and easing when nothing takes the camera over.
    void Update();

    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::Transform> transCamera;
    engine::Ref<engine::Camera> camera;
    std::unique_ptr<CameraCtrl> cameraCtrl;

private:
    friend class Singleton<CameraViewMgr>;
    CameraViewMgr() = default;
};
