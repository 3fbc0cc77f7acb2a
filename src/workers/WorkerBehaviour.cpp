/*
 * Builds the nested state machines that run a worker and stores them in w->fsm. The idle machine
 * walks home, turns to the viewer and searches for work; the portal machine plays the arrival;
 * three task machines fetch material and then deliver it. The lambdas share the WorkerView and its
 * workerBuildMsg: the idle search refreshes the message, and the top-level transitions ask it
 * which task to enter. Assemble sets neither a start state nor transitions on the top machine, so
 * its caller has to complete it, with AddTaskTransitions coming after the states exist.
 */
#include "workers/WorkerBehaviour.h"

#include <cmath>

#include "engine/core/FrameTime.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/tools/EMath.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "workers/WorkerStepBlocks.h"
#include "workers/WorkerSteps.h"
#include "world/FacilityView.h"

using namespace worker_steps;

void WorkerBehaviour::Assemble(WorkerView* w) {
    using IdleFsm = engine::fsm::StateMachine<WorkerState, IdleState, Trig>;
    using PortalFsm = engine::fsm::StateMachine<WorkerState, PortalState, Trig>;
    using TaskFsm = engine::fsm::StateMachine<WorkerState, BuildingTaskState, Trig>;
    w->fsm = std::make_unique<WorkerView::Fsm>();
    w->fsm->SetName(w->WorkerID);

    // Idle: home, face the viewer, wait and look for work every half second.
    auto idle = std::make_unique<IdleFsm>(false);
    idle->SetName("WorkerIdle");
    // Both hooks below share this counter, and it has to outlive Assemble, hence the shared
    // pointer.
    auto check = std::make_shared<float>(0.0f);
    // Each entry into idle starts a full wait, so the first search comes a little over half a
    // second later.
    idle->SetBeforeEnter([check](auto&) { *check = 0.0f; });
    idle->SetBeforeLogic([w, check](auto&) {
        *check += engine::FrameTime::Delta();
        if (*check > 0.5f) {
            *check = 0.0f;
            w->workerBuildMsg->GetData();
        }
    });
    auto idleIdle = std::make_unique<Pkg<IdleState>>(
        typename Pkg<IdleState>::Action{},
        [w](auto&) {
            // Sleep shows when there is no factory or nothing to build, NeedMat when the target
            // can't be reached or a known item has none of its material in store. Otherwise the
            // tip is hidden. It is worked out anew on each logic step, since a search may change
            // the answer.
            FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
            if (!f || !f->curBuildData)
                w->workerTip->Show(WorkerTipCdt::Sleep);
            else if (w->cannotReach || (w->workerBuildMsg->buildData && w->workerBuildMsg->buildItemData &&
                                        w->workerBuildMsg->storageNum == 0))
                w->workerTip->Show(WorkerTipCdt::NeedMat);
            else
                w->workerTip->Hide();
        },
        [w](auto&) { w->workerTip->Hide(); });
    idleIdle->AddPackageState(Ani<IdleState>(w, "Idle"));
    idle->AddState(IdleState::Idle, std::move(idleIdle));
    // The arrival callback releases the state, which lets the transition to LookAt go ahead.
    idle->AddState(IdleState::Move, Walk<IdleState>(
                                        w, [w] { return w->StartPos; },
                                        [](auto& s) {
                                            if (s.fsm) s.fsm->StateCanExit();
                                        }));
    // Adding the direction to the worker's own position gives the same facing wherever it stands.
    idle->AddState(IdleState::LookAt,
                   Look<IdleState>(w, [w] { return w->transform->position() + w->cameraLookDir; }));
    // The order is Move, LookAt, Idle. Nothing leads out of the inner Idle, so the worker stays
    // there until the top machine leaves for another state.
    idle->SetStartState(IdleState::Move);
    idle->AddTransition(IdleState::Move, IdleState::LookAt);
    idle->AddTransition(IdleState::LookAt, IdleState::Idle);
    w->fsm->AddState(WorkerState::Idle, std::move(idle));

    // Portal: shrunk in the portal until the reveal is done, then grow and hop out.
    auto portal = std::make_unique<PortalFsm>(true);
    portal->SetName("WorkerPortal");
    portal->SetBeforeEnter([w](auto&) {
        // Without a portal view both end points are null, and the steps below fall back to the
        // worker's own position.
        PortalView* pv = w->get_portalView();
        w->transPortalStart = pv ? pv->transPortalStart : nullptr;
        w->transPortalEnd = pv ? pv->transPortalEnd : nullptr;
        // The path agent is off while tweens move the figure, so the two don't both drive its
        // position; the exit hook turns it on again.
        if (w->astarProxy) w->astarProxy->Active(false);
        if (w->transPortalEnd && w->transform) {
            Vec3 d = w->transPortalEnd->position() - w->transform->position();
            // Directly above or below the exit point there is no heading to compute, so the
            // rotation is kept. Otherwise an offset of (1, 0, 0) gives atan2(1, 0), a yaw of 90
            // degrees.
            if (d.x * d.x + d.z * d.z > 1e-8f)
                w->transform->SetRotation(
                    engine::QuatFromEuler(Vec3(0, glm::degrees(std::atan2(d.x, d.z)), 0)));
        }
        if (pv) pv->ShowParPortal(true);
        // The periodic check is stopped first, or it would soon overwrite the forced floating
        // value with the tag of the node below.
        w->groundAniProxy->ActiveCheckGround(false);
        w->groundAniProxy->SetGroundValue(0.0f);
        CameraViewMgr& cam = CameraViewMgr::Instance();
        if (cam.cameraCtrl && w->transform) cam.cameraCtrl->MoveCameraLook(w->transform->position(), 1.0f);
    });
    portal->SetBeforeExit([w](auto&) {
        if (w->astarProxy) w->astarProxy->Active(true);
        if (PortalView* pv = w->get_portalView()) pv->ShowParPortal(false);
        w->groundAniProxy->ActiveCheckGround(true);
    });
    portal->AddState(PortalState::Start);
    auto wait = std::make_unique<Tallow::TimeState<PortalState, Trig>>([] { return 1.0f; });
    wait->AddPackageState(Ani<PortalState>(w, "Walk"));
    portal->AddState(PortalState::Wait, std::move(wait));
    auto scale = std::make_unique<Pkg<PortalState>>(
        [w](auto& s) {
            if (PortalView* pv = w->get_portalView(); pv && pv->parSmoke) pv->parSmoke->Play();
            if (!w->transform) return;
            w->transform->SetLocalScale(Vec3(0.1f));
            // The tween holds its own reference and tests it on each step, so a figure destroyed
            // midway is simply skipped.
            engine::Ref<engine::Transform> t = w->transform;
            auto* machine = s.fsm;
            w->twPortal = engine::Tween::Value(0.1f, 1.0f, 1.0f, [t](float v) {
                              if (t) t->SetLocalScale(Vec3(v));
                          }).OnComplete([machine] {
                if (machine) machine->StateCanExit();
            });
        },
        typename Pkg<PortalState>::Action{}, [w](auto&) { w->twPortal.Kill(); },
        typename Pkg<PortalState>::Predicate{}, true);
    scale->AddPackageState(Ani<PortalState>(w, "Walk"));
    portal->AddState(PortalState::Scale, std::move(scale));
    auto hop = std::make_unique<Pkg<PortalState>>(
        [w](auto& s) {
            if (!w->transform) return;
            // A missing end point is replaced by the present position, so with both missing the
            // hop starts and lands on the same spot.
            Vec3 start = w->transPortalStart ? w->transPortalStart->position() : w->transform->position();
            Vec3 end = w->transPortalEnd ? w->transPortalEnd->position() : w->transform->position();
            engine::Ref<engine::Transform> t = w->transform;
            auto* machine = s.fsm;
            w->twPortal = engine::Tween::Value(0.0f, 1.0f, 1.0f, [t, start, end](float v) {
                              if (t) t->SetPosition(Tallow::EMath::Parabola(start, end, 0.5f, v));
                          }).OnComplete([w, t, end, machine] {
                // The figure is put exactly on the end point before its transform goes to the path
                // agent, so the agent takes over from the landing place.
                if (t) t->SetPosition(end);
                if (w->peopleViewProxy && w->peopleViewProxy->parComplete)
                    w->peopleViewProxy->parComplete->Play();
                if (w->astarProxy && w->transform) w->astarProxy->SetTrans(w->transform.Get());
                if (machine) machine->StateCanExit();
            });
        },
        typename Pkg<PortalState>::Action{}, [w](auto&) { w->twPortal.Kill(); },
        typename Pkg<PortalState>::Predicate{}, true);
    hop->AddPackageState(Ani<PortalState>(w, "Walk"));
    portal->AddState(PortalState::Move, std::move(hop));
    portal->AddState(PortalState::Exit);
    portal->SetStartState(PortalState::Start);
    // Start has no timed way out: the worker waits there until Trig::Portal is raised. After that
    // each step follows when the one before it has finished.
    portal->AddTriggerTransition(Trig::Portal, PortalState::Start, PortalState::Wait);
    portal->AddTransition(PortalState::Wait, PortalState::Scale);
    portal->AddTransition(PortalState::Scale, PortalState::Move);
    portal->AddTransition(PortalState::Move, PortalState::Exit);
    portal->AddExitTransition(PortalState::Exit);
    w->fsm->AddState(WorkerState::Portal, std::move(portal));

    // Wraps a fetch machine and a delivery machine into one task: GetMat, PutMat, Exit. It takes
    // ownership of both parts.
    auto task = [w](std::unique_ptr<WorkerSteps::GetFsm> get, std::unique_ptr<WorkerSteps::PutFsm> put) {
        auto t = std::make_unique<TaskFsm>(true);
        t->AddState(BuildingTaskState::GetMat, std::move(get));
        t->AddState(BuildingTaskState::PutMat, std::move(put));
        t->AddState(BuildingTaskState::Exit);
        t->SetStartState(BuildingTaskState::GetMat);
        t->AddTransition(BuildingTaskState::GetMat, BuildingTaskState::PutMat);
        t->AddTransition(BuildingTaskState::PutMat, BuildingTaskState::Exit);
        t->AddExitTransition(BuildingTaskState::Exit);
        // EndTask hangs on the machine's exit rather than on the delivery step, so it also runs
        // when the task is left before the delivery is done.
        t->SetAfterExit([w](auto&) { w->EndTask(); });
        return t;
    };
    // Passed as functions, not values: the machines are built once, while the material type
    // changes with each task and must be read when it is needed.
    auto processType = [w] { return w->workerBuildMsg->ProgressCurrencyType; };
    auto buildType = [w] { return w->workerBuildMsg->BuildEnumCurrencyType; };
    auto process = task(WorkerSteps::GetMatState(w, processType, true), WorkerSteps::PutProgressMatState(w));
    process->SetName("WorkerProcess");
    w->fsm->AddState(WorkerState::Process, std::move(process));
    auto building = task(WorkerSteps::GetMatState(w, buildType, false), WorkerSteps::PutBuildingMatState(w));
    building->SetName("WorkerBuildingTask");
    w->fsm->AddState(WorkerState::BuildingTask, std::move(building));
    auto facility = task(WorkerSteps::GetMatState(w, buildType, false), WorkerSteps::PutFacilityMatState(w));
    facility->SetName("WorkerFacilityTask");
    w->fsm->AddState(WorkerState::FacilityTask, std::move(facility));
}

// Needs w->fsm with its idle and task states, and w->workerBuildMsg. The conditions keep the raw
// message pointer, so that object must not be replaced while the machine runs. The ways back carry
// no condition and follow once the task machine has reached its exit.
void WorkerBehaviour::AddTaskTransitions(WorkerView* w) {
    WorkerBuildMsg* msg = w->workerBuildMsg.get();
    WorkerView::Fsm& fsm = *w->fsm;
    fsm.AddTransition(WorkerState::Idle, WorkerState::Process, [msg] { return msg->HaveProgressTask(); });
    fsm.AddTransition(WorkerState::Process, WorkerState::Idle);
    fsm.AddTransition(WorkerState::Idle, WorkerState::BuildingTask,
                      [msg] { return msg->HaveBuildTask(BuildType::Building); });
    fsm.AddTransition(WorkerState::BuildingTask, WorkerState::Idle);
    fsm.AddTransition(WorkerState::Idle, WorkerState::FacilityTask,
                      [msg] { return msg->HaveBuildTask(BuildType::Facility); });
    fsm.AddTransition(WorkerState::FacilityTask, WorkerState::Idle);
}
