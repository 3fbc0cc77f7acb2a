/*
 * Keeps one holder object in the scene with two pooled figures under it, and lets at most one of
 * them be seen. Show picks the figure and puts the holder on the worker at once; after that the
 * owner has to call Update to keep it there. Both figures start hidden.
 */
#include "workers/WorkerTip.h"

#include "engine/scene/Scene.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/util/ObjectPool.h"
#include "workers/WorkerView.h"

using engine::Vec3;

WorkerTip::WorkerTip(WorkerView* view) : workerView(view) {
    gameObject = engine::Scene::Current().CreateObject("WorkerTip");
    transform = &gameObject->transform();
    CameraViewMgr& cam = CameraViewMgr::Instance();
    auto make = [this, &cam](const char* name) -> engine::Transform* {
        engine::GameObject* go =
            ObjectPool::Instance().Get(std::string("Worker"), name, transform.Get(), true);
        if (!go) return nullptr;
        // Above the helmet; the pool put the figure at the tip's origin.
        go->transform().SetLocalPosition(Vec3(0.0f, 1.55f, 0.0f));
        // Turned to the camera once, here; Update copies only the worker's position, so the
        // worker's own turning does not turn the bubble.
        if (cam.transCamera) go->transform().SetRotation(cam.transCamera->rotation());
        go->SetActive(false);
        return &go->transform();
    };
    transSleep = make("ZZZ");
    transNeedMat = make("Idle");
}

void WorkerTip::Show(WorkerTipCdt c) {
    if (c == workerTipCdt) return;
    workerTipCdt = c;
    if (transSleep) transSleep->gameObject().SetActive(c == WorkerTipCdt::Sleep);
    if (transNeedMat) transNeedMat->gameObject().SetActive(c == WorkerTipCdt::NeedMat);
    // Places the holder now, so the figure does not first appear where the last tip ended.
    Update();
}

void WorkerTip::Hide() {
    if (workerTipCdt == WorkerTipCdt::None) return;
    workerTipCdt = WorkerTipCdt::None;
    if (transSleep) transSleep->gameObject().SetActive(false);
    if (transNeedMat) transNeedMat->gameObject().SetActive(false);
}

void WorkerTip::Update() {
    if (workerTipCdt != WorkerTipCdt::None && transform && workerView->transform)
        transform->SetPosition(workerView->transform->position());
}
