/*
 * Switches animators by asking the current world whether every part of a building type is
 * unlocked. The question is put once at Start and again on each CheckBuildEnd message received
 * while the component is enabled. Both go through the virtual RefreshView, so a subclass adds its
 * own reaction on top of the base answer. Without a current world the answer is false.
 */
#include "world/HideCtrl.h"

#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"

void HideCtrl::OnEnable() { Send::RegisterMsg(SendType::CheckBuildEnd, {this, &HideCtrl::OnCheckBuildEnd}); }
void HideCtrl::OnDisable() {
    Send::UnregisterMsg(SendType::CheckBuildEnd, {this, &HideCtrl::OnCheckBuildEnd});
}
void HideCtrl::OnCheckBuildEnd(const MsgArgs&) { RefreshView(); }

bool HideCtrl::RefreshView() {
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    return world && world->buildingInfo && world->buildingInfo->IsBuildingTypeUnLockAll(buildingType(), true);
}

void AniHideCtrl::OnCreate() {
    animator = gameObject().GetComponent<engine::Animator>();
    if (animator) animator->SetEnabled(false);
}

bool AniHideCtrl::RefreshView() {
    bool done = HideCtrl::RefreshView();
    if (animator) animator->SetEnabled(done);
    return done;
}

void SpaceRingHideCtrl::OnCreate() {
    animator = gameObject().GetComponent<engine::Animator>();
    // The base check is called by name so that the override, which moves the camera, does not run
    // here. A ring already complete at creation sets StartShow and is not presented again.
    StartShow = HideCtrl::RefreshView();
    if (animator) {
        animator->SetBool("IsBuild", StartShow);
        animator->SetEnabled(false);
    }
}

bool SpaceRingHideCtrl::RefreshView() {
    bool done = HideCtrl::RefreshView();
    if (animator) animator->SetEnabled(done);
    if (done && !StartShow) {
        StartShow = true;
        if (animator) animator->SetBool("IsBuild", true);
        if (auto& cam = CameraViewMgr::Instance().cameraCtrl) {
            cam->LookOut(true);
            cam->SetTargetPos(engine::Vec3(-3.445f, 15.0f, 3.374f), 11.0f);
        }
    }
    return done;
}
