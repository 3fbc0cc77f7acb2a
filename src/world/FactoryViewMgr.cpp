/*
 * Binds the current world's data to a view and keeps both in step with the model. CreateView looks
 * up or builds the view for a map, binds the data and picks the sky; InitWorld uses it at start-up
 * and NextFactor on a switch. Messages registered in InitMsg arrive at the On and Refresh
 * handlers, which forward them to the facility and building controllers of currentFactoryView.
 * That pointer may be null, so the handlers that use it test it first. The views are owned by
 * factoryViewDic, and currentFactoryView merely points into it.
 */
#include "world/FactoryViewMgr.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/RoutineWaits.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/camera/EMathSky.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/LaunchSteps.h"
#include "framework/msg/Send.h"
#include "framework/tools/EMath.h"
#include "framework/util/LocalAssetMgr.h"
#include "framework/util/ObjectPool.h"
#include "framework/window/WindowMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "model/refdata/RefMap.h"
#include "world/AdOffers.h"
#include "world/LiftPlatformView.h"
#include "world/WorldCrew.h"
#include "world/WorldGraph.h"
#include "world/WorldHud.h"

using engine::Log;

// The first view is bound before the handlers are registered, so messages sent during that binding
// do not come back into this class.
void FactoryViewMgr::Init() {
    InitWorld();
    InitMsg();
    Scan();
}

void FactoryViewMgr::InitWorld() {
    FactoryInfo* cur = FactoryMgr::Instance().curFactoryInfo;
    if (!cur) return;
    // A null result leaves currentFactoryView untouched instead of clearing it. The empty action
    // means nobody waits for this first binding.
    if (FactoryView* view = CreateView(cur, cur->FactoryID, {})) currentFactoryView = view;
}

// Each registration binds this object's address, so it has to outlive them.
void FactoryViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::ShowBuildUI, {this, &FactoryViewMgr::OnShowBuildUI});
    Send::RegisterMsg(SendType::CheckBuildStart, {this, &FactoryViewMgr::OnCheckBuildStart});
    Send::RegisterMsg(SendType::CheckBuildEnd, {this, &FactoryViewMgr::OnCheckBuildEnd});
    Send::RegisterMsg(SendType::WaitBuildTimeChange, {this, &FactoryViewMgr::OnWaitBuildTimeChange});
    Send::RegisterMsg(SendType::BuildCurrencyChange, {this, &FactoryViewMgr::OnBuildCurrencyChange});
    Send::RegisterMsg(SendType::RefreshResourcesCount, {this, &FactoryViewMgr::OnRefreshResourcesCount});
    Send::RegisterMsg(SendType::RefreshBuildStateView, {this, &FactoryViewMgr::RefreshBuildStateView});
    Send::RegisterMsg(SendType::RefreshNextSchedule, {this, &FactoryViewMgr::RefreshNextSchedule});
    Send::RegisterMsg(SendType::Scan, {this, &FactoryViewMgr::OnScan});
    Send::RegisterMsg(SendType::NextWorld, {this, &FactoryViewMgr::OnNextWorld});
    Send::RegisterMsg(SendType::RefreshFacilityView, {this, &FactoryViewMgr::OnRefreshFacilityView});
    Send::RegisterMsg(SendType::RefreshBuildingView, {this, &FactoryViewMgr::OnRefreshBuildingView});
    Send::RegisterMsg(SendType::RefreshBuildUI, {this, &FactoryViewMgr::OnRefreshBuildUI});
}

void FactoryViewMgr::Update() {
    if (currentFactoryView) currentFactoryView->Update();
    UpdateSky();
}

void FactoryViewMgr::UpdateSky() const {
    const auto& sky = engine::RenderSettings::skybox();
    // Without an installed skybox there is nothing to turn; the next frame tries again.
    if (!sky) return;
    float t = static_cast<float>(engine::FrameTime::Time());
    // Angle and exposure are both computed from absolute time, not added up per frame, so the
    // method keeps no state and can be const.
    sky->SetFloat("_Rotation", t * rotationSpeed);
    float L = maxExposure - minExposure;
    float x = t * exposureSpeed;
    // A triangle wave between 0 and L. With the default fields L is 0.8 and x is t * 0.1: at t =
    // 4, 0.8 - |0.4 - 0.8| = 0.4, giving exposure 1.0; at t = 8 the peak of 1.4; at t = 12 it is
    // back at 1.0, and at t = 16 at 0.6. The test on L avoids fmod with a zero divisor, which
    // would give NaN.
    float ping = L > 0.0f ? L - std::fabs(std::fmod(x, 2.0f * L) - L) : 0.0f;
    sky->SetFloat("_Exposure", minExposure + ping);
}

// Loaded on first use and then kept, the fallback included, so a failed load is not tried again.
// The cast also yields null for an asset of another type.
const std::shared_ptr<engine::Material>& FactoryViewMgr::matUp() {
    if (!m_MatUp) {
        m_MatUp =
            std::dynamic_pointer_cast<engine::Material>(LocalAssetMgr::Instance().Load_Material("UpGrade"));
        if (!m_MatUp) {
            // Pieces under construction must still look unlike finished ones.
            m_MatUp = std::make_shared<engine::Material>();
            m_MatUp->shader = engine::ShaderKind::Hologram;
            m_MatUp->color = engine::Color{0.35f, 0.85f, 1.0f, 0.55f};
            m_MatUp->transparent = true;
        }
    }
    return m_MatUp;
}

std::shared_ptr<engine::Material> FactoryViewMgr::GetSkyMat(int ID) {
    // A missing material is not stored, so a later call for the same ID tries the load again.
    if (auto it = DicSkyMat.find(ID); it != DicSkyMat.end() && it->second) return it->second;
    auto mat = std::dynamic_pointer_cast<engine::Material>(
        LocalAssetMgr::Instance().Load_Material(engine::Format("SkyBox_0{0}", ID)));
    if (!mat) return nullptr;
    // UpdateSky writes rotation and exposure into the installed sky, so a clone is handed out to
    // keep those changes off the loaded material.
    auto copy = mat->Clone();
    DicSkyMat[ID] = copy;
    return copy;
}

int FactoryViewMgr::SkyNumber(int worldID) {
    // Adding 2 before the second remainder keeps the result in 1 to 2 even for zero or negative
    // IDs, as C++ remainders take the sign of the dividend. World 3 gives 0 + 1 = 1, world 4 gives
    // 1 + 1 = 2, world 0 gives -1, then 1, then 2. The 64-bit step keeps the subtraction from
    // overflowing at the smallest int.
    return static_cast<int>(((int64_t{worldID} - 1) % 2 + 2) % 2 + 1);
}

FactoryView* FactoryViewMgr::CreateView(FactoryInfo* factoryInfo, int factoryID,
                                        const std::function<void()>& action) {
    // Binding the same data twice in a row is refused, and then action is not passed on. Callers
    // must read null as "keep what you have", not as an empty world.
    if (!factoryInfo || factoryInfo == lastFactoryInfo) return nullptr;
    FactoryView* view = nullptr;
    // The view is stored under the data's own FactoryID, while the asset is chosen by the
    // factoryID argument. Both callers here pass the same value for the two, and a new caller must
    // do so too, or a view would be kept under the wrong map.
    if (auto it = factoryViewDic.find(factoryInfo->FactoryID); it != factoryViewDic.end()) {
        view = it->second.get();
    } else {
        RefMap* map = RefMap::GetRef(factoryID);
        // A map without reference data falls back to the name of the first world's asset, still
        // looked up in the World_ folder of factoryID.
        std::string name = map ? map->MapName : std::string("Factory_1_1");
        engine::GameObject* root =
            ObjectPool::Instance().Get(engine::Format("World_{0}", factoryID), name, false);
        if (!root) {
            Log::Error(engine::Format("FactoryViewMgr: no world asset World_{0}/{1}; the world is not shown",
                                      factoryID, name));
            // A world that cannot be shown cannot be played: stop with the reason (exit 1).
            LaunchSteps::Fail(
                engine::Format("The game's data is damaged (the world asset Prefab/World_{0}/{1} did not "
                               "load); reinstall the game",
                               factoryID, name));
            return nullptr;
        }
        auto made = std::make_unique<FactoryView>(root);
        view = made.get();
        factoryViewDic[factoryInfo->FactoryID] = std::move(made);
    }
    // Set once a view is certain to exist, so a failed load does not make the next attempt look
    // like a repeat.
    lastFactoryInfo = factoryInfo;
    view->SetData(factoryInfo, action);
    if (auto sky = GetSkyMat(SkyNumber(factoryInfo->WorldID))) Tallow::EMath::ChangeSkybox(sky);
    return view;
}

// Order matters here: the old world is emptied while the model still points at it, then the model
// moves on, then the new world is bound, and what depends on the new view comes last.
void FactoryViewMgr::NextFactor() {
    // Stops a second switch from starting while one is under way, for example through a message
    // sent by one of the calls below.
    if (inChange) return;
    FactoryMgr& fm = FactoryMgr::Instance();
    FactoryInfo* next = fm.GetNextFactory();
    inChange = true;
    WorldCrew::Get().Recycle();
    if (currentFactoryView) {
        // The view may be the very object that shows the next world, when both share a map, so its
        // overlay and data are removed before SetData binds it again.
        currentFactoryView->HideBuildUI();
        currentFactoryView->ClearData();
    }
    fm.SetCurWorldID(next->WorldID);
    fm.SetCurFactoryID(next->FactoryID);
    // Runs after both IDs are set, since the current info is refreshed for the pair and not for a
    // half-changed one.
    fm.RefreshCurFactoryInfo();
    next->UnLockWorld();
    if (FactoryView* view = CreateView(next, next->FactoryID, [this] { inChange = false; }))
        currentFactoryView = view;
    // A world that could not be shown must not block the next switch.
    inChange = false;
    AdOffers::Get().ClearWorldBoosts();
    WorldCrew::Get().ReSet();
    // If CreateView gave nothing, currentFactoryView is still the previous view. Comparing its
    // data with next keeps the starting material from going to the wrong world.
    if (currentFactoryView && currentFactoryView->factoryInfo == next)
        currentFactoryView->facilityViewCtrl->AddBaseMat();
    WindowMgr::Instance().CloseGroupWindow(0);
    WorldHud::Get().ShowNewWorld();
    CameraViewMgr& cam = CameraViewMgr::Instance();
    if (cam.cameraCtrl) cam.cameraCtrl->MoveCameraLook(engine::Vec3(-2.5f, 15.0f, -10.0f), 1.0f);
}

// A scan still waiting is stopped and begun anew, so a burst of requests ends in one rescan rather
// than several.
void FactoryViewMgr::Scan() {
    if (coScan.Valid() && coScan.IsRunning()) CoDelegator::StopCoroutineEx(coScan);
    coScan = ScanRoutine();
    CoDelegator::Coroutine(coScan, "FactoryViewMgr.Scan");
}

bool FactoryViewMgr::IsScanPending() const { return coScan.Valid() && coScan.IsRunning(); }

engine::Routine FactoryViewMgr::ScanRoutine() {
    while (!WorldGraph::IsAllInit()) co_await engine::Wait(0.2f);
    // One more frame passes after the graph reports ready, so the scan does not run in the same
    // frame as the last initialisation.
    co_await engine::NextFrame();
    engine::Navigation::Active().Scan();
    // Counts finished scans; one that Scan stopped while it waited is not included.
    ++scansDone;
}

namespace {

// Senders of the build messages must put the BuildItemData pointer at index 0.
BuildItemData* ItemArg(const MsgArgs& args) { return args.Ptr<BuildItemData>(0); }

}  // namespace

void FactoryViewMgr::OnShowBuildUI(const MsgArgs& args) {
    if (!currentFactoryView) return;
    // Nothing here tests whether the item belongs to a facility or a building, so both controllers
    // receive it. The other item handlers follow the same pattern.
    currentFactoryView->facilityViewCtrl->OnShowBuildUI(ItemArg(args));
    currentFactoryView->buildingViewCtrl->OnShowBuildUI(ItemArg(args));
}

void FactoryViewMgr::OnCheckBuildStart(const MsgArgs& args) {
    if (!currentFactoryView) return;
    currentFactoryView->facilityViewCtrl->OnCheckBuildStart(ItemArg(args));
    currentFactoryView->buildingViewCtrl->OnCheckBuildStart(ItemArg(args));
}

void FactoryViewMgr::OnCheckBuildEnd(const MsgArgs& args) {
    if (!currentFactoryView) return;
    currentFactoryView->facilityViewCtrl->OnCheckBuildEnd(ItemArg(args));
    currentFactoryView->buildingViewCtrl->OnCheckBuildEnd(ItemArg(args));
}

void FactoryViewMgr::OnWaitBuildTimeChange(const MsgArgs& args) {
    if (!currentFactoryView) return;
    currentFactoryView->facilityViewCtrl->OnWaitBuildTimeChange(ItemArg(args));
    currentFactoryView->buildingViewCtrl->OnWaitBuildTimeChange(ItemArg(args));
}

void FactoryViewMgr::OnBuildCurrencyChange(const MsgArgs& args) {
    if (!currentFactoryView) return;
    currentFactoryView->facilityViewCtrl->OnBuildCurrencyChange(ItemArg(args));
    currentFactoryView->buildingViewCtrl->OnBuildCurrencyChange(ItemArg(args));
}

void FactoryViewMgr::OnRefreshResourcesCount(const MsgArgs&) {
    if (currentFactoryView) currentFactoryView->facilityViewCtrl->OnRefreshResourcesCount();
}

void FactoryViewMgr::RefreshBuildStateView(const MsgArgs& args) {
    if (!currentFactoryView) return;
    currentFactoryView->facilityViewCtrl->RefreshBuildStateView(ItemArg(args));
    currentFactoryView->buildingViewCtrl->RefreshBuildStateView(ItemArg(args));
}

void FactoryViewMgr::RefreshNextSchedule(const MsgArgs&) {
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    IBuildData* target = world ? world->GetBuildData() : nullptr;
    if (!target || !currentFactoryView) return;
    // BuildType is the tag that makes the static_cast valid. Anything other than Building is
    // treated as facility data, so a new kind of build target needs its own branch here and in
    // OnRefreshBuildUI.
    if (target->BuildType == BuildType::Building) {
        auto* part = static_cast<BuildingItemData*>(target);
        if (BuildingView* v =
                currentFactoryView->buildingViewCtrl->GetView(part->RefData->BuildingUnlockedItem))
            v->RefreshView();
    } else {
        auto* facility = static_cast<FacilityData*>(target);
        if (FacilityView* v = currentFactoryView->facilityViewCtrl->GetView(facility->RefData->FacilityType))
            v->RefreshView();
    }
}

void FactoryViewMgr::OnScan(const MsgArgs&) { Scan(); }

void FactoryViewMgr::OnNextWorld(const MsgArgs&) { NextFactor(); }

void FactoryViewMgr::OnRefreshFacilityView(const MsgArgs& args) {
    if (!currentFactoryView) return;
    // The type comes from argument 0; a type with no view in this world is ignored.
    if (FacilityView* v = currentFactoryView->facilityViewCtrl->GetView(args.Enum<FacilityType>(0))) {
        v->RefreshView();
        v->RefreshGraph();
    }
}

void FactoryViewMgr::OnRefreshBuildingView(const MsgArgs& args) {
    if (!currentFactoryView) return;
    if (BuildingView* v = currentFactoryView->buildingViewCtrl->GetView(args.Enum<BuildingUnlockedItem>(0))) {
        // The view is refreshed before its graph, in the same order as for facilities.
        v->RefreshView();
        v->RefreshGraphAll();
    }
}

void FactoryViewMgr::OnRefreshBuildUI(const MsgArgs&) {
    if (!currentFactoryView || !currentFactoryView->factoryInfo) return;
    // The target is taken from the shown view's data, whereas RefreshNextSchedule asks the model's
    // current world.
    IBuildData* target = currentFactoryView->factoryInfo->GetBuildData();
    if (!target) return;
    if (target->BuildType == BuildType::Building) {
        auto* part = static_cast<BuildingItemData*>(target);
        if (BuildingView* v =
                currentFactoryView->buildingViewCtrl->GetView(part->RefData->BuildingUnlockedItem))
            v->buildUI->ShowUI();
    } else {
        auto* facility = static_cast<FacilityData*>(target);
        if (FacilityView* v = currentFactoryView->facilityViewCtrl->GetView(facility->RefData->FacilityType))
            if (BuildUI* ui = v->buildUI()) ui->ShowUI();
    }
}
