/*
 * Ties a worker's figure, path agent, bag, task record and state machine together and drives them
 * from Update. Construction builds the parts once; SetData then puts the worker into use and
 * ClearData takes it out, so the same object can serve again. While idle, Update asks the task
 * record for work at intervals, and the machine's states do the rest. The State field gates the
 * build-end message and the flying display, so both SetData and ClearData set it before anything
 * else.
 */
#include "workers/WorkerView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Random.h"
#include "engine/nav/Navigation.h"
#include "engine/render/TrailRenderer.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/core/Launch.h"
#include "framework/msg/Send.h"
#include "framework/util/ObjectPool.h"
#include "model/builditem/BuildItemData.h"
#include "workers/WorkerBehaviour.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerStepBlocks.h"
#include "workers/WorkerSteps.h"
#include "world/FacilityView.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"

using engine::Vec3;
using worker_steps::LogOnce;

// Build comes first because Assembly works on the finished parts, and SetTransition uses fsm
// without a check, so Assembly must have made it. Virtual calls in a constructor reach this
// class's versions, not a subclass's.
WorkerView::WorkerView(engine::GameObject* go, const Vec3& startPos, int id)
    : WorkerID(engine::Format("Worker_{0}", id)), ID(id), StartPos(startPos) {
    Build(go, startPos, id);
    Assembly();
    SetTransition();
    InitMsg();
}

// Leaves fsm unset: a subclass has to assemble its own machine and transitions after this returns.
// Until then the null checks on fsm make TopState report Idle.
WorkerView::WorkerView(engine::GameObject* go, const Vec3& startPos, int id, OwnMachine)
    : WorkerID(engine::Format("Worker_{0}", id)), ID(id), StartPos(startPos) {
    Build(go, startPos, id);
    InitMsg();
}

void WorkerView::Build(engine::GameObject* go, const Vec3& startPos, int id) {
    gameObject = go;
    transform = go ? &go->transform() : nullptr;
    if (go) go->transform().SetPosition(startPos);
    peopleViewProxy = std::make_unique<PeopleViewProxy>(go);
    astarProxy = std::make_unique<AstarProxy>(go, id);
    // The capacity is read through a callback because the bag is made only at the end of Build; a
    // call before that gets 0.
    workerBuildMsg = std::make_unique<WorkerBuildMsg>(
        WorkerID, [this] { return workerBagProxy ? workerBagProxy->GetBagNumMax() : 0; });
    groundAniProxy = std::make_unique<GroundAniProxy>(this);
    if (go) {
        if (auto* hand = go->GetComponentInChildren<HandProxy>(true)) handProxy = &hand->transform();
        if (!handProxy) {
            LogOnce("WorkerView: figure \"" + go->name() +
                    "\" has no hand anchor; the stack is carried at its root");
            handProxy = &go->transform();
        }
        if (auto* pack = go->GetComponentInChildren<BackpackProxy>(true)) {
            backpackProxy = &pack->transform();
            for (engine::Transform* c : pack->transform().children())
                if (auto* ps = c->gameObject().GetComponent<engine::ParticleSystem>()) parSmoke.push_back(ps);
        }
        auto* mono = go->GetComponent<WorkerViewMono>();
        workerViewMono = mono ? mono : go->AddComponent<WorkerViewMono>();
        workerViewMono->SetView(this);
    }
    // Direction towards the camera, flattened to the floor. A camera forward of (0, -0.6, 0.8)
    // loses its y, has length 0.8 and gives (0, 0, -1). A camera looking straight down leaves no
    // length to divide by, so the result is the zero vector.
    if (CameraViewMgr::Instance().transCamera) {
        Vec3 f = CameraViewMgr::Instance().transCamera->forward();
        f.y = 0.0f;
        float len = glm::length(f);
        cameraLookDir = len > 0.00001f ? -f / len : Vec3(0.0f);
    }
    if (engine::GameObject* plat =
            ObjectPool::Instance().Get(std::string("Worker"), "Flying platform", false)) {
        flyPlatformViewProxy = std::make_unique<FlyPlatformViewProxy>(plat);
        plat->SetActive(false);
    }
    workerTip = std::make_unique<WorkerTip>(this);
    workerBagProxy = std::make_unique<WorkerBagProxy>(this);
}

// The handlers are bound to this object, so they must be taken off before it goes; the pairs here
// have to match those in InitMsg.
WorkerView::~WorkerView() {
    Send::UnregisterMsg(SendType::CheckBuildEnd, {this, &WorkerView::OnCheckBuildEnd});
    Send::UnregisterMsg(SendType::RefreshAgent, {this, &WorkerView::OnRefreshAgent});
}

void WorkerView::InitMsg() {
    Send::RegisterMsg(SendType::CheckBuildEnd, {this, &WorkerView::OnCheckBuildEnd});
    Send::RegisterMsg(SendType::RefreshAgent, {this, &WorkerView::OnRefreshAgent});
}

WorkerState WorkerView::TopState() const {
    return fsm && fsm->IsRunning() && fsm->HasActiveState() ? fsm->ActiveStateId() : WorkerState::Idle;
}

void WorkerView::ToIdle() {
    if (!fsm || !fsm->IsRunning() || TopState() == WorkerState::Idle) return;
    fsm->RequestStateChange(WorkerState::Idle, true);
}

void WorkerView::TrackFlight(engine::Sequence seq) {
    if (seq.Valid() && seq.IsActive()) sequenceGet.push_back(seq);
}

void WorkerView::CompleteFlights() {
    // Landing actions erase from the list; work on a copy.
    std::vector<engine::Sequence> all = sequenceGet;
    for (auto& s : all)
        if (s.IsActive()) s.Complete();
    // Also drops entries that had already stopped, which the loop passes over.
    sequenceGet.clear();
}

// The order matters: landing actions must have run before the bag is emptied, and the task record
// is closed last so that it still stands while the units go back.
void WorkerView::EndTask() {
    CompleteFlights();
    WorkerSteps::ReturnBag(this);
    workerBuildMsg->EndTask();
}

void WorkerView::Assembly() { WorkerBehaviour::Assemble(this); }

void WorkerView::SetTransition() {
    fsm->SetStartState(WorkerState::Idle);
    fsm->AddTransition(WorkerState::Portal, WorkerState::Idle);
    WorkerBehaviour::AddTaskTransitions(this);
}

// Looked up on first use and kept until SetData or ClearData drops it, as the view belongs to the
// current world. A failed lookup is not kept, so the next call tries again.
PortalView* WorkerView::get_portalView() {
    if (curPortalView) return curPortalView.Get();
    FactoryView* v = worker_steps::CurView();
    if (!v || !v->facilityViewCtrl) return nullptr;
    curPortalView = dynamic_cast<PortalView*>(v->facilityViewCtrl->GetView(FacilityType::Portal));
    return curPortalView.Get();
}

// Call after SetData: the machine must be running to accept the Portal state, and SetData would
// put position and scale back to their normal values.
void WorkerView::SetPortal() {
    PortalView* pv = get_portalView();
    if (transform && pv && pv->transPortalStart) {
        transform->SetPosition(pv->transPortalStart->position());
        transform->SetRotation(pv->transPortalStart->rotation());
    } else {
        LogOnce("WorkerView: the world has no portal entry; a new worker starts where it stands");
    }
    if (transform) transform->SetLocalScale(Vec3(0.1f));
    RefreshFly();
    if (fsm && fsm->IsRunning()) fsm->RequestStateChange(WorkerState::Portal);
}

void WorkerView::StartPortal() {
    // The trigger is sent only while the worker is in the Portal state; an earlier call is
    // dropped, not remembered.
    if (TopState() != WorkerState::Portal) return;
    fsm->Trigger(WorkerTrigger::Portal);
}

void WorkerView::SetData() {
    State = ItemState::InUse;
    curPortalView = nullptr;
    if (transform) {
        transform->SetPosition(StartPos);
        transform->SetLocalScale(Vec3(1.0f));
    }
    if (astarProxy && transform) astarProxy->SetTrans(transform.Get());
    if (fsm) fsm->Init();
    if (gameObject) gameObject->SetActive(true);
    RefreshSpeed();
    RefreshFly();
}

// The machine is stopped before the task ends, so no state goes on working with claims that are
// being given back. With State already None, the RefreshFly below hides the platform.
void WorkerView::ClearData() {
    State = ItemState::None;
    if (fsm) fsm->Reset();
    if (astarProxy) astarProxy->Active(true);
    groundAniProxy->ActiveCheckGround(true);
    twPortal.Kill();
    EndTask();
    if (peopleViewProxy) peopleViewProxy->Rebind();
    CompleteFlights();
    workerTip->Hide();
    curPortalView = nullptr;
    RefreshFly();
    if (gameObject) gameObject->SetActive(false);
}

void WorkerView::Update() {
    if (fsm && fsm->IsRunning()) fsm->OnLogic();
    // Time adds up only in Idle, and the search runs once per idleTimeMax, not every frame.
    if (TopState() == WorkerState::Idle) {
        idleTime += engine::FrameTime::Delta();
        if (idleTime >= idleTimeMax) {
            workerBuildMsg->GetData();
            idleTime = 0.0f;
        }
    }
    // The delay runs out first, then the frame count. With no delay and a count of 1, the first
    // Update lowers it to 0 and the second re-targets, leaving -1, which switches this off. The
    // count drops even when there is no agent.
    if (refreshAgentFrames >= 0) {
        if (refreshAgentDelay > 0.0f) {
            refreshAgentDelay -= engine::FrameTime::Delta();
        } else if (refreshAgentFrames-- == 0 && astarProxy && astarProxy->AI) {
            astarProxy->SetDistance(GetNearPos(astarProxy->endPos, 1.0f));
        }
    }
    groundAniProxy->Update();
    workerTip->Update();
    RefreshFlyView();
}

bool WorkerView::GetFlyValue() const { return WorkerMgr::IsUseFly; }

void WorkerView::RefreshSpeed() {
    float rate = WorkerMgr::Instance().MoveSpeedRate;
    if (astarProxy) astarProxy->SetSpeed(rate);
    if (peopleViewProxy) peopleViewProxy->SetSpeed(rate);
    RefreshPeopleTrail();
    RefreshFlyTrail();
}

// The part inside the check needs a worker in use; the platform's visibility is set in either
// case, so a worker being put away loses it too.
void WorkerView::RefreshFly() {
    bool fly = GetFlyValue();
    if (State == ItemState::InUse) {
        // The root stays on the floor (the path agent moves it); the body stands on the platform.
        if (engine::Transform* body = transform ? transform->Find("Figure") : nullptr)
            body->SetLocalPosition(Vec3(0.0f, fly ? flyLen : 0.0f, 0.0f));
        if (peopleViewProxy) peopleViewProxy->SetBool("Platform", fly);
        if (workerBagProxy) workerBagProxy->RefreshBagView();
        RefreshFlyView();
        RefreshPeopleTrail();
        RefreshFlyTrail();
    }
    if (flyPlatformViewProxy && flyPlatformViewProxy->gameObject)
        flyPlatformViewProxy->gameObject->SetActive(State == ItemState::InUse && fly);
}

// Runs every Update because the platform follows by position. It is placed so that its standing
// point meets the raised body: with the worker at (2, 0, 3), unrotated, and a standing point at
// (0, 0.1, 0), the platform goes to (2, 0.24, 3). In the Portal state it waits at the portal's end
// point instead.
void WorkerView::RefreshFlyView() {
    if (!GetFlyValue() || !flyPlatformViewProxy || !flyPlatformViewProxy->transform || !transform) return;
    engine::Transform* plat = flyPlatformViewProxy->transform.Get();
    plat->SetRotation(transform->rotation());
    if (TopState() == WorkerState::Portal && transPortalEnd) {
        plat->SetPosition(transPortalEnd->position());
    } else {
        Vec3 local = flyPlatformViewProxy->transPeoplePos
                         ? flyPlatformViewProxy->transPeoplePos->localPosition()
                         : Vec3(0.0f);
        plat->SetPosition(transform->position() + Vec3(0.0f, flyLen, 0.0f) - transform->rotation() * local);
    }
}

void WorkerView::RefreshPeopleTrail() {
    // Trails mark a changed speed: at a rate of exactly 1 neither shows, otherwise flying decides
    // between this one and the platform's.
    bool show = !GetFlyValue() && WorkerMgr::Instance().MoveSpeedRate != 1.0f;
    if (peopleViewProxy && peopleViewProxy->transTrail)
        peopleViewProxy->transTrail->gameObject().SetActive(show);
}

void WorkerView::RefreshFlyTrail() {
    bool show = GetFlyValue() && WorkerMgr::Instance().MoveSpeedRate != 1.0f;
    if (flyPlatformViewProxy && flyPlatformViewProxy->transTrail)
        flyPlatformViewProxy->transTrail->gameObject().SetActive(show);
}

// Picks a point len away from pos, up to 45 degrees to either side of forward, so workers sent to
// one place spread out. With forward (0, 0, 1), a turn of 45 degrees and len 2, the offset is
// about (1.41, 0, 1.41).
Vec3 WorkerView::GetStandPos(const Vec3& pos, const Vec3& forward, float len) {
    float a = glm::radians(engine::Random::Range(-45.0f, 45.0f));
    Vec3 turned(forward.x * std::cos(a) + forward.z * std::sin(a), forward.y,
                -forward.x * std::sin(a) + forward.z * std::cos(a));
    Vec3 p = pos + turned * len;
    engine::Navigation& nav = engine::Navigation::Active();
    engine::NNInfo n = nav.GetNearest(p, nnGround);
    if (!n) return Vec3(0.0f);
    // A ground node within 1.5 is taken. Further off, say at 2, the nnSpace search is preferred
    // and the ground node is only the fallback. No ground node at all gives the zero vector,
    // without a second search.
    if (n.distance <= 1.5f) return n.position;
    engine::NNInfo s = nav.GetNearest(p, nnSpace);
    return s ? s.position : n.position;
}

// The same two-stage search as GetStandPos, but around pos itself and with a tighter limit of 1.
Vec3 WorkerView::GetNearPos(const Vec3& pos, float /*len*/) {
    engine::Navigation& nav = engine::Navigation::Active();
    engine::NNInfo n = nav.GetNearest(pos, nnGround);
    if (!n) return Vec3(0.0f);
    if (n.distance <= 1.0f) return n.position;
    engine::NNInfo s = nav.GetNearest(pos, nnSpace);
    return s ? s.position : n.position;
}

// Registered from construction on, so workers out of use get the message too and must ignore it.
// Only a worker whose record holds this very item, in the Build state, is sent to Idle.
void WorkerView::OnCheckBuildEnd(const MsgArgs& args) {
    if (State != ItemState::InUse) return;
    auto* item = args.Ptr<BuildItemData>(0);
    if (item && item == workerBuildMsg->buildItemData &&
        workerBuildMsg->buildMsgState == BuildMsgState::Build)
        ToIdle();
}

// Only notes the request; Update carries it out. Each further message restarts the wait, so a
// quick run of them leads to one re-target.
void WorkerView::OnRefreshAgent(const MsgArgs&) {
    refreshAgentDelay = (Launch::Instance() && Launch::Instance()->isAllInit) ? 0.0f : 0.2f;
    refreshAgentFrames = 1;
}
