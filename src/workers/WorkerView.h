#pragma once
// WorkerView: one autonomous astronaut. It searches the current build for work, reserves material at the
// store and on the build so that several workers never fetch or deliver more than is needed, and carries
// the units one by one as short flights. Its behaviour is one hierarchical state machine built once here.

#include <map>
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
#include "workers/PeopleViewProxy.h"

class IBuildData;
class BuildingItemData;
class FacilityData;
class BuildItemData;
class BuildCurrencyData;
class FacilityStorageData;
class PortalView;

enum class BuildMsgState : int32_t { None = 0, Progress = 1, Build = 2 };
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
enum class WorkerGetState : int32_t { Move = 0, Look = 1, Get = 2, Exit = 3 };
enum class WorkerPutState : int32_t { Start = 0, Move = 1, Look = 2, Put = 3, Building = 4, Exit = 5 };
enum class WorkerUnitState : int32_t { Wait = 0, Work = 1, Exit = 2 };

class WorkerView {
public:
    using Fsm = engine::fsm::StateMachine<WorkerState, WorkerState, WorkerTrigger>;

    enum class WorkerTipCdt : int32_t { None = 0, Sleep = 1, NeedMat = 2 };

    class WorkerBuildMsg {
    public:
        explicit WorkerBuildMsg(WorkerView* view) : workerView(view) {}
        void GetData();
        ::IBuildData* GetBuildData();
        void SearchBuild();
        void UseBuild();
        void UseProgress();
        void AddTaskNum(int num);
        bool HaveProgressTask() const;
        bool HaveBuildTask(BuildType type) const;
        void BuildEnd();

        WorkerView* workerView;
        ::IBuildData* IBuildData = nullptr;
        BuildType buildType = BuildType::Facility;
        BuildingItemData* buildingData = nullptr;
        FacilityData* facilityData = nullptr;
        BuildItemData* buildItemData = nullptr;
        BuildCurrencyData* buildData = nullptr;
        EnumCurrencyType BuildEnumCurrencyType = EnumCurrencyType::None;
        EnumCurrencyType ProgressCurrencyType = EnumCurrencyType::None;
        int taskNum = 0;
        int storageNum = 0;
        ::FacilityStorageData* FacilityStorageData = nullptr;
        int progressNum = 0;
        BuildMsgState buildMsgState = BuildMsgState::None;
        // Units claimed on the requirement by UseBuild and not credited yet; released if the task ends early.
        int owed = 0;

    private:
        ::BuildItemData* RefreshItem();
    };

    class WorkerBagProxy {
    public:
        explicit WorkerBagProxy(WorkerView* view);
        int GetBagNumMax() const;
        void AddBag(int num, EnumCurrencyType material);
        void ClearBag();
        void RefreshBagView(EnumCurrencyType material);
        void RefreshBagView() { RefreshBagView(enumCurrencyTypeNow); }
        engine::Vec3 GetBagPos(EnumCurrencyType material, int index) const;
        engine::Vec3 GetBagRot(EnumCurrencyType material) const;
        void SetParent(engine::Transform* item);
        void ShowBagAni();
        engine::Transform* GetLastBag();

        WorkerView* workerView;
        FlyPlatformViewProxy* flyPlatformViewProxy = nullptr;
        int BagNum = 0;
        int BagNumMax = 10;
        std::vector<engine::Ref<engine::Transform>> ListBag;
        bool isTake = false;
        EnumCurrencyType enumCurrencyTypeNow = EnumCurrencyType::None;
        static constexpr float platformMatWidth = 0.14f;
    };

    class WorkerTip {
    public:
        explicit WorkerTip(WorkerView* view);
        void Show(WorkerTipCdt c);
        void Hide();
        void Update();

        WorkerView* workerView;
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Transform> transSleep;
        engine::Ref<engine::Transform> transNeedMat;
        WorkerTipCdt workerTipCdt = WorkerTipCdt::None;
    };

    class GroundAniProxy {
    public:
        explicit GroundAniProxy(WorkerView* view);
        void CheckGround();
        void SetGroundValue(float value);
        void ActiveCheckGround(bool value) { useCheckGround = value; }
        void Update();

        float nowTime = 0.0f;
        float checkMoveStateTime = 0.1f;
        PeopleViewProxy* peopleViewProxy;
        engine::Ref<engine::Transform> transform;
        float groundValue = 1.0f;
        float targetGroundValue = 1.0f;
        WorkerView* workerView;
        bool useCheckGround = true;
    };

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

    // StartPos snapped to the nearest floor node.
    engine::Vec3 HomePos();
    // The top state, Idle when the machine is not running.
    WorkerState TopState() const;
    // Forced change of the top level to Idle (from any depth).
    void ToIdle();
    // Units this worker carries or has in the air.
    int CarriedUnits() const { return workerBagProxy ? workerBagProxy->BagNum + inAir : 0; }
    // The last walk found no way to its place: the idle tip shows it until a walk arrives.
    bool cannotReach = false;
    int inAir = 0;  // flights towards the bag or from it that have not landed
    // Units promised to this worker at a store and not taken yet.
    FacilityStorageData* claimStore = nullptr;
    int claimLeft = 0;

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

private:
    friend struct WorkerSteps;
};
