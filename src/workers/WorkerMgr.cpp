/*
 * Owns the worker views and the two reward figures, and turns game messages into calls on them. A
 * world gets its workers through CreateWorker, which prefers an idle view over a new figure; a
 * portal level-up goes through a short countdown in Update. Reward messages come in three stages:
 * show creates the figure, use hires it, hide recycles it. The fly reward only flips a shared flag
 * and refreshes the views.
 */
#include "workers/WorkerMgr.h"

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "framework/core/BattleMgr.h"
#include "framework/core/GameState.h"
#include "framework/msg/Send.h"
#include "framework/proxy/DebugTool.h"
#include "framework/util/ObjectPool.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "workers/WorkerReveal.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"
#include "world/MachineView.h"

// Undoes InitMsg entry by entry, since the callbacks hold this object's pointer. The fly flag is
// static and would outlive the manager, so it is cleared too.
WorkerMgr::~WorkerMgr() {
    engine::AppEvents::Remove(quitListener_);
    Send::UnregisterMsg(SendType::AdRewardUse, {this, &WorkerMgr::OnAdRewardUse});
    Send::UnregisterMsg(SendType::ADRewardShow, {this, &WorkerMgr::OnADRewardShow});
    Send::UnregisterMsg(SendType::AdRewardHide, {this, &WorkerMgr::OnAdRewardHide});
    Send::UnregisterMsg(SendType::FacilityLevelChange, {this, &WorkerMgr::OnFacilityLevelChange});
    Send::UnregisterMsg(SendType::WorkerRefreshSpeed, {this, &WorkerMgr::OnWorkerRefreshSpeed});
    IsUseFly = false;
}

void WorkerMgr::Init() {
    InitWorker(false);
    InitMsg();
}

void WorkerMgr::InitMsg() {
    Send::RegisterMsg(SendType::AdRewardUse, {this, &WorkerMgr::OnAdRewardUse});
    Send::RegisterMsg(SendType::ADRewardShow, {this, &WorkerMgr::OnADRewardShow});
    Send::RegisterMsg(SendType::AdRewardHide, {this, &WorkerMgr::OnAdRewardHide});
    Send::RegisterMsg(SendType::FacilityLevelChange, {this, &WorkerMgr::OnFacilityLevelChange});
    Send::RegisterMsg(SendType::WorkerRefreshSpeed, {this, &WorkerMgr::OnWorkerRefreshSpeed});
    // Drops an earlier quit listener first, so a repeated call doesn't leave two of them.
    engine::AppEvents::Remove(quitListener_);
    quitListener_ = engine::AppEvents::OnQuit([this] { HandBackOnQuit(); });
}

void WorkerMgr::HandBackOnQuit() {
    // The store gives a unit up when it leaves for the bag, and a machine's loaded input is not saved:
    // both would be gone from the save otherwise. Workers first, as their flights may feed a machine.
    for (auto& w : itemViewList)
        if (w->State == ItemState::InUse) w->EndTask();
    if (rewardWorker) rewardWorker->EndTask();
    if (rewardManager) rewardManager->EndTask();
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view || !view->facilityViewCtrl) return;
    for (auto& [type, facility] : view->facilityViewCtrl->ViewDic)
        if (auto* machine = dynamic_cast<MachineView*>(facility.Get())) machine->GiveBackInput();
}

int WorkerMgr::GetCanUseViewCount() const {
    int n = 0;
    for (const auto& w : itemViewList)
        if (w->State == ItemState::InUse) ++n;
    return n;
}

// Missing factory data or a missing portal counts as level 0, which still allows one worker.
int WorkerMgr::PortalLevel() const {
    FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
    FacilityData* portal =
        f && f->facilityInfo ? f->facilityInfo->GetFacilityDataByFacilityType(FacilityType::Portal) : nullptr;
    if (!portal) return 0;
    return std::max(0, portal->Level());
}

void WorkerMgr::InitWorker(bool showAnim) {
    // With a portal at level 2 and one worker in use, 2 - 1 + 1 = 2 are added, three in all. A
    // zero or negative result adds none, and surplus workers are not removed.
    int missing = PortalLevel() - GetCanUseViewCount() + 1;
    for (int i = 0; i < missing; ++i) {
        float n = static_cast<float>(itemViewList.size());
        CreateWorker("Astronaut_1", engine::Vec3(0.5f * n - 2.0f, 0.0f, -2.4f), showAnim);
    }
}

void WorkerMgr::CreateWorker(const std::string& workerName, const engine::Vec3& spawnPos, bool showAnim) {
    WorkerView* worker = nullptr;
    // A view in state None is taken again with the figure, index and spawn position it was built
    // with; workerName and spawnPos matter only for a new one.
    for (auto& w : itemViewList)
        if (w->State == ItemState::None) {
            worker = w.get();
            break;
        }
    if (!worker) {
        engine::GameObject* go = ObjectPool::Instance().Get(std::string("Worker"), workerName, false);
        if (!go) {
            engine::Log::Error("WorkerMgr: no worker figure Worker/" + workerName + "; no worker is added");
            return;
        }
        itemViewList.push_back(std::make_unique<WorkerView>(go, spawnPos, index));
        worker = itemViewList.back().get();
        // After 89 the next index is 10 again.
        index = index + 1 >= 90 ? 10 : index + 1;
    }
    worker->SetData();
    if (showAnim) {
        // The worker is put into the portal before the reveal is requested, and walks out only
        // when the reveal calls back. The captured pointer survives growth of the list, because
        // the list holds unique pointers and the views themselves don't move.
        worker->SetPortal();
        WorkerReveal::Get().RevealWorker([worker] { worker->StartPortal(); });
    }
}

void WorkerMgr::ReSet() {
    // Unlike InitWorker, this doesn't subtract workers already in use, so they have to be released
    // through Recycle first. Level 2 makes three calls.
    int count = PortalLevel() + 1;
    for (int i = 0; i < count; ++i) {
        float n = static_cast<float>(itemViewList.size());
        CreateWorker("Astronaut_1", engine::Vec3(0.5f * n - 2.0f, 0.0f, -2.4f), false);
    }
}

void WorkerMgr::Recycle() {
    // Views are cleared but stay in the list, ready for CreateWorker to take again.
    for (auto& w : itemViewList)
        if (w->State == ItemState::InUse) w->ClearData();
    if (rewardManager) rewardManager->ClearData();
    if (rewardWorker) rewardWorker->ClearData();
}

void WorkerMgr::Update() {
    // Outside the Game state nothing advances, including the countdown for new workers.
    if (BattleMgr::Instance().state != BattleState::Game) return;
    AstarProxy::ServeQueued();
    // A level-up sets 1: the first update lowers it to 0, the second tops up the workers and
    // leaves -1, which stops the countdown.
    if (pendingInitWorker >= 0 && pendingInitWorker-- == 0) InitWorker(true);
    // Going by index with the size read each time stays valid even if an update adds a worker to
    // the list.
    for (size_t i = 0; i < itemViewList.size(); ++i)
        if (itemViewList[i]->State == ItemState::InUse) itemViewList[i]->Update();
    if (rewardWorker) rewardWorker->Update();
    if (rewardManager) rewardManager->Update();
}

void WorkerMgr::UseFly(bool value) {
    // The flag has to change before the refresh, because the views read it.
    IsUseFly = value;
    for (auto& w : itemViewList) w->RefreshFly();
    if (rewardWorker) rewardWorker->RefreshFly();
}

void WorkerMgr::CreateRewardWorker() {
    // The figure is fetched once and kept; later calls only set its data and show it again. If the
    // pool has none, the pointer stays null and a later call tries again.
    if (!rewardWorker) {
        engine::GameObject* go = ObjectPool::Instance().Get(std::string("Worker"), "Astronaut_2", false);
        if (!go) {
            engine::Log::Error("WorkerMgr: no figure Worker/Astronaut_2");
            return;
        }
        rewardWorker = std::make_unique<WorkerRewardView>(go, engine::Vec3(0, 0, -12), index);
        index += 1;
    }
    rewardWorker->SetData();
    rewardWorker->ShowRewardWorker();
}

void WorkerMgr::CreateRewardManager() {
    if (!rewardManager) {
        engine::GameObject* go = ObjectPool::Instance().Get(std::string("Worker"), "Manager", false);
        if (!go) {
            engine::Log::Error("WorkerMgr: no figure Worker/Manager");
            return;
        }
        rewardManager = std::make_unique<ManagerRewardView>(go, engine::Vec3(0, 0, -11), index);
        index += 1;
    }
    rewardManager->SetData();
}

void WorkerMgr::OnADRewardShow(const MsgArgs& args) {
    // The first argument is the reward type, the second whether it is visible; a missing or false
    // second argument is ignored. A figure already in its ad is left as it is.
    if (!args.IsEnum<ADRewardType>(0)) return;
    bool visible = args.Size() > 1 && args.Bool(1);
    if (!visible) return;
    ADRewardType type = args.Enum<ADRewardType>(0);
    if (type == ADRewardType::Manager && (!rewardManager || !rewardManager->IsInAD())) CreateRewardManager();
    if (type == ADRewardType::ExtraWorker && (!rewardWorker || !rewardWorker->IsInAD())) CreateRewardWorker();
}

void WorkerMgr::OnAdRewardUse(const MsgArgs& args) {
    if (!args.IsEnum<ADRewardType>(0)) return;
    switch (args.Enum<ADRewardType>(0)) {
        case ADRewardType::FlyBag:
            DebugTool::Log(DebugToolType::Worker, "Asd Use");
            UseFly(true);
            break;
        case ADRewardType::ExtraWorker:
            // The figure exists only if an earlier show message created it, so hiring is skipped
            // when there is none.
            if (rewardWorker) rewardWorker->Hire();
            break;
        case ADRewardType::Manager:
            if (rewardManager) rewardManager->Hire();
            break;
        default: break;
    }
}

void WorkerMgr::OnAdRewardHide(const MsgArgs& args) {
    if (!args.IsEnum<ADRewardType>(0)) return;
    switch (args.Enum<ADRewardType>(0)) {
        case ADRewardType::FlyBag:
            DebugTool::Log(DebugToolType::Worker, "Asd UnUse");
            UseFly(false);
            break;
        case ADRewardType::ExtraWorker:
            if (rewardWorker) rewardWorker->Recycle();
            break;
        case ADRewardType::Manager:
            if (rewardManager) rewardManager->Recycle();
            break;
        default: break;
    }
}

void WorkerMgr::OnFacilityLevelChange(const MsgArgs& args) {
    if (!args.IsEnum<FacilityType>(0) || args.Enum<FacilityType>(0) != FacilityType::Portal) return;
    // Only marks the top-up as due. Several level-ups within the countdown restart it and end in a
    // single InitWorker call, which makes up the whole shortfall.
    pendingInitWorker = 1;
}

void WorkerMgr::OnWorkerRefreshSpeed(const MsgArgs&) {
    // Goes to every view in the list, including those not in use.
    for (auto& w : itemViewList) w->RefreshSpeed();
    if (rewardWorker) rewardWorker->RefreshSpeed();
}
