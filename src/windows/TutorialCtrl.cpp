/*
 * Turns the current tutorial step into what the player sees: a camera ride, a pointing finger, and
 * two buttons that stay hidden until their step. The RefreshTutorial and CheckBuildEnd broadcasts
 * both end in RefreshFeature, which works everything out again from the current step instead of
 * keeping display state of its own. StartBattle stores the lift that the first step follows. The
 * lookups at the top give null while a window, world or platform is absent, and RefreshFeature
 * tests for that.
 */
#include "windows/TutorialCtrl.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/msg/Send.h"
#include "framework/window/WindowMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/FingerFollow.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

namespace {

// The main window when it exists; never created from here, so a build without it logs nothing.
BaseWindow* MainWindow() {
    WindowMgr& mgr = WindowMgr::Instance();
    // A key whose reference is empty counts as not found and falls through to the registry check.
    if (auto it = mgr.allList.find("MainWindow"); it != mgr.allList.end() && it->second)
        return it->second.Get();
    if (!engine::ComponentRegistry::Has("MainWindow")) return nullptr;
    return mgr.GetWindow("MainWindow");
}

engine::Transform* Child(BaseWindow* window, const char* path) {
    return window ? window->transform().Find(path) : nullptr;
}

// False while there is no world or no building info, so the facility step simply waits.
bool CloisterComplete() {
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    return world && world->buildingInfo &&
           world->buildingInfo->IsBuildingTypeUnLockAll(BuildingType::Cloister, true);
}

// The lift of the current world's alloy platform.
engine::Transform* CurrentLift() {
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view || !view->facilityViewCtrl) return nullptr;
    auto& views = view->facilityViewCtrl->ViewDic;
    auto it = views.find(FacilityType::AlloyPoint);
    // The dictionary holds views of several kinds; one of another type under AlloyPoint gives
    // null, the same as no entry.
    auto* lift = it != views.end() ? dynamic_cast<LiftPlatformView*>(it->second.Get()) : nullptr;
    return lift ? lift->transLift.Get() : nullptr;
}

Tallow::BaseCameraMsgDoubleFinger* Camera() { return CameraViewMgr::Instance().cameraCtrl.get(); }

}  // namespace

TutorialCtrl::TutorialCtrl() : BaseTutorial<BaseTutorialState>("BaseTutorialState", kLastTutorialStep) {}

TutorialCtrl::~TutorialCtrl() {
    // The pairs below must mirror those in InitMsg, or a broadcast could reach a destroyed object.
    // HasInstance covers shutdown, when Send may be gone first.
    if (registered_ && Send::HasInstance()) {
        Send::UnregisterMsg(SendType::RefreshTutorial,
                            BroadcastCallBack(this, &TutorialCtrl::OnRefreshTutorial));
        Send::UnregisterMsg(SendType::CheckBuildEnd,
                            BroadcastCallBack(this, &TutorialCtrl::OnRefreshTutorial));
    }
}

void TutorialCtrl::InitMsg() {
    Send::RegisterMsg(SendType::RefreshTutorial, BroadcastCallBack(this, &TutorialCtrl::OnRefreshTutorial));
    // Parts completed from the developer panel announce only CheckBuildEnd; the facility step must
    // still see the Cloister stand.
    Send::RegisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &TutorialCtrl::OnRefreshTutorial));
    registered_ = true;
}

engine::Transform* TutorialCtrl::FindLift() const { return CurrentLift(); }

void TutorialCtrl::OnRefreshTutorial(const MsgArgs&) { RefreshFeature(false); }

void TutorialCtrl::StartBattle() {
    // Stored before the base class starts, so that a refresh coming out of that start already
    // finds the lift.
    liftPlatformView = FindLift();
    BaseTutorial<BaseTutorialState>::StartBattle();
}

// Button must not be null, since its position is read at once; both callers test it.
void TutorialCtrl::ShowFingerOn(engine::Transform* window, engine::Transform* button) {
    SetUI(window, button->position());
    engine::Transform* finger = transUI.Get();
    if (!finger) return;
    auto* follow = finger->gameObject().GetComponent<FingerFollow>();
    // The follower is added on first use and then reused, so later steps only change its target.
    if (!follow) follow = finger->gameObject().AddComponent<FingerFollow>();
    follow->target = button;
    follow->Place();
}

void TutorialCtrl::RefreshFeature(bool isEnd) {
    // After the end a plain refresh leaves before HideAll and changes nothing; isEnd true still
    // goes through the whole method.
    if (!isEnd && IsEnd()) return;
    // Has to come before the switch, or it would hide the finger the step has just shown.
    HideAll();
    // Both conditions are needed: if the step is reached while the Cloister is unfinished, there
    // is no finger and the button stays hidden until a CheckBuildEnd refresh finds it complete.
    const bool facilityReady = IsFeaturesOpen(BaseTutorialState::BuildFacilityMain) && CloisterComplete();
    BaseWindow* main = MainWindow();
    engine::Transform* btnSS = Child(main, kStationButton);
    engine::Transform* btnFac = Child(main, kFacilityButton);

    switch (GetCurFeatureType()) {
        case BaseTutorialState::FollowUp:
            if (engine::Transform* lift = liftPlatformView.Get()) {
                if (auto* cam = Camera())
                    cam->SetFollow(lift, Tallow::CameraFollowType::FixedDistance,
                                   Tallow::Urgency::Immediately, kFollowDistance);
            } else {
                // Nothing to watch: the lift's first run cannot end this step, so the player would wait
                // for ever behind hidden buttons. Go straight to the station button.
                engine::Log::Info("Tutorial: no lift platform to follow; on to the station button");
                CheckFeatureNext(BaseTutorialState::FollowUp);
                // Leaves at once because facilityReady was worked out before the step was moved
                // on.
                return;
            }
            break;
        case BaseTutorialState::BuildBuildingMain:
            // Ends the follow that the FollowUp step set, giving the camera back before the finger
            // appears.
            if (auto* cam = Camera()) cam->RemoveFollow();
            if (main && btnSS) ShowFingerOn(&main->transform(), btnSS);
            break;
        case BaseTutorialState::BuildFacilityMain:
            if (facilityReady && main && btnFac) ShowFingerOn(&main->transform(), btnFac);
            break;
        default: break;
    }
    // Runs for steps without a case too, so the buttons always match the open features.
    if (btnSS) btnSS->gameObject().SetActive(IsFeaturesOpen(BaseTutorialState::BuildBuildingMain));
    if (btnFac) btnFac->gameObject().SetActive(facilityReady);
}
