/*
 * Binds the scene's main camera once in Init, then lets the camera control's UpdateExtend decide
 * each frame whether its normal Update runs.
 */
#include "framework/camera/CameraViewMgr.h"

#include "engine/core/Log.h"

void CameraViewMgr::Init() {
    engine::Camera* main = engine::Camera::main();
    if (!main) {
        engine::Log::Error("CameraViewMgr.Init: the scene has no main camera");
        return;
    }
    camera = main;
    mainCamera = &main->gameObject();
    transCamera = &main->transform();
    cameraCtrl = std::make_unique<CameraCtrl>(main);
}

void CameraViewMgr::Update() {
    // Without a main camera Init leaves cameraCtrl null, and this does nothing.
    if (cameraCtrl && cameraCtrl->UpdateExtend()) cameraCtrl->Update();
}
