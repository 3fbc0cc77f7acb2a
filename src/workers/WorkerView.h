#pragma once
// WorkerView: one autonomous astronaut in the scene. Its task record (WorkerBuildMsg) searches the current
// build for work and holds its claims on stores and builds; the worker walks, fetches and carries the units
// one by one as short flights. Its behaviour is one hierarchical state machine (WorkerBehaviour, with the
// material steps of WorkerSteps) built once when the worker is made.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fsm/StateMachine.h"
#include "engine/nav/GridGraph.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "flight/AstarProxy.h"
#include "flight/FlyPlatformViewProxy.h"
#include "framework/msg/MsgArgs.h"
#include "model/ItemState.h"
#include "model/ModelEnums.h"
#include "workers/GroundAniProxy.h"
#include "workers/PeopleViewProxy.h"
#include "workers/WorkerBagProxy.h"
#include "workers/WorkerTip.h"
#include "workers/tasks/WorkerBuildMsg.h"

class PortalView;

enum class WorkerState : int32_t {
    Idle = 0,
    Portal = 1,
    Process = 2,
    BuildingTask = 3,
    FacilityTask = 4,
    ADShow = 5,
    ADHide = 6,
    RandomWalk = 7
};
enum class WorkerTrigger : int32_t { Portal = 0 };
enum class IdleState : int32_t { Idle = 0, Move = 1, LookAt = 2 };
enum class PortalState : int32_t { Start = 0, Wait = 1, Scale = 2, Move = 3, Exit = 4 };
enum class BuildingTaskState : int32_t { GetMat = 0, PutMat = 1, Exit = 2 };

class WorkerView {
public:
    using Fsm = engine::fsm::StateMachine<WorkerState, WorkerState, WorkerTrigger>;
    using WorkerBuildMsg = ::WorkerBuildMsg;
    using WorkerBagProxy = ::WorkerBagProxy;
    using WorkerTip = ::WorkerTip;
    using WorkerTipCdt = ::WorkerTipCdt;
    using GroundAniProxy = ::GroundAniProxy;

    WorkerView(engine::GameObject* gameObject, const engine::Vec3& StartPos, int ID);
    virtual ~WorkerView();
    WorkerView(const WorkerView&) = delete;
    WorkerView& operator=(const WorkerView&) = delete;

    virtual void SetData();
    virtual void ClearData();
    virtual void Assembly();
    virtual void SetTransition();
    virtual void RefreshFly();
    virtual bool GetFlyValue() const;
    virtual void Update();
    virtual void RefreshSpeed();

    void InitMsg();
    void RefreshFlyView();
    void RefreshPeopleTrail();
    void RefreshFlyTrail();
    void SetPortal();
    void StartPortal();
    PortalView* get_portalView();
    engine::Vec3 GetStandPos(const engine::Vec3& pos, const engine::Vec3& forward, float len);
    engine::Vec3 GetNearPos(const engine::Vec3& pos, float len);
    void OnCheckBuildEnd(const MsgArgs& args);
    void OnRefreshAgent(const MsgArgs& args);

    // The top state, Idle when the machine is not running.
    WorkerState TopState() const;
    // Forced change of the top level to Idle (from any depth).
    void ToIdle();
    // Units this worker carries or has in the air.
    int CarriedUnits() const { return workerBagProxy ? workerBagProxy->BagNum + inAir : 0; }
    // The last walk found no way to its place: the idle tip shows it until a walk arrives.
    bool cannotReach = false;
    int inAir = 0;  // flights towards the bag or from it that have not landed

    std::string WorkerID;
    int ID = 0;
    ItemState State = ItemState::None;
    engine::Vec3 StartPos{0.0f};
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::GameObject> gameObject;
    std::unique_ptr<PeopleViewProxy> peopleViewProxy;
    std::unique_ptr<AstarProxy> astarProxy;
    std::unique_ptr<GroundAniProxy> groundAniProxy;
    engine::Ref<engine::Transform> handProxy;
    std::unique_ptr<WorkerBagProxy> workerBagProxy;
    engine::Ref<engine::Transform> backpackProxy;
    engine::Ref<WorkerViewMono> workerViewMono;
    std::unique_ptr<WorkerTip> workerTip;
    std::vector<engine::Ref<engine::ParticleSystem>> parSmoke;
    std::unique_ptr<WorkerBuildMsg> workerBuildMsg;
    std::unique_ptr<Fsm> fsm;
    engine::NNConstraint nnGround = engine::NNConstraint::Walkable(10);
    engine::NNConstraint nnSpace = engine::NNConstraint::Walkable(1);
    engine::Vec3 cameraLookDir{0.0f};
    std::unique_ptr<FlyPlatformViewProxy> flyPlatformViewProxy;
    engine::Ref<PortalView> curPortalView;
    engine::Tween twPortal;
    std::vector<engine::Sequence> sequenceGet;
    float flyLen = 0.34f;
    float idleTimeMax = 1.0f;
    float idleTime = 0.0f;
    // Re-target after the walkable area changed: frames still to wait, -1 when none is due.
    int refreshAgentFrames = -1;
    float refreshAgentDelay = 0.0f;
    engine::Ref<engine::Transform> transPortalStart;
    engine::Ref<engine::Transform> transPortalEnd;

    // Flight bookkeeping shared by the steps: adds the flight to sequenceGet; its landing removes it.
    void TrackFlight(engine::Sequence seq);
    void CompleteFlights();
    // The end of every task: flights landed, the bag's units back at their store, the claims given back.
    void EndTask();

protected:
    // For the reward figures, which build their own machine once their own fields exist.
    struct OwnMachine {};
    WorkerView(engine::GameObject* gameObject, const engine::Vec3& StartPos, int ID, OwnMachine);

private:
    void Build(engine::GameObject* gameObject, const engine::Vec3& startPos, int id);
};
