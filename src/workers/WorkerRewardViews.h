#pragma once
// The two reward figures. The extra worker of the ExtraWorker boost flies in, waits by the station's
// middle with a speech bubble until the player pays for it with a video, then works like any worker
// until the boost ends and walks off. The manager of the Manager boost flies in glowing; while its boost
// runs it wanders and waves, and every worker moves at double speed.
//
// The offers themselves belong to the ad layer above this one: the figures read an offer's state and
// open its ads window through AdOffers.

#include <cstdint>
#include <vector>

#include "model/ADRewardType.h"
#include "workers/WorkerView.h"

class ClickProxy;

enum class WorkerADState : int32_t { StartMove = 0, LookAt = 1, Idle = 2, Work = 3 };
enum class ManagerWorkState : int32_t { Idle = 0, Move = 1, LookAt = 2 };

// The state of the offer of `type`; Ready (not on offer) when there is none.
ADRewardState FigureOfferState(ADRewardType type);

class WorkerRewardView : public WorkerView {
public:
    using AdFsm = engine::fsm::StateMachine<WorkerState, WorkerADState, WorkerTrigger>;

    WorkerRewardView(engine::GameObject* go, const engine::Vec3& startPos, int id);
    ~WorkerRewardView() override;

    void SetData() override;
    void ClearData() override;
    void Assembly() override;
    void SetTransition() override;
    void Update() override;

    // Waiting on offer (or flying in to wait).
    bool IsInAD() const;
    // The boost was paid for: it looks for work like any worker.
    void Hire();
    // The boost ended or the offer went away: it leaves, after the task in hand.
    void Recycle();
    void ShowRewardWorker() {}
    void OnClickEvent();
    ADRewardState OfferState() const { return FigureOfferState(rewardType); }

    engine::Ref<ClickProxy> clickProxy;
    ADRewardType rewardType = ADRewardType::ExtraWorker;
    engine::Ref<engine::GameObject> speakGO;
    engine::Vec3 startPos{0.0f, 0.0f, -12.0f};
    engine::Vec3 adPos{-0.42f, 0.0f, -1.7f};
    bool useADHide = false;

private:
    int64_t lastClickFrame_ = -1;
};

class ManagerRewardView : public WorkerView {
public:
    using AdFsm = engine::fsm::StateMachine<WorkerState, WorkerADState, WorkerTrigger>;
    using WorkFsm = engine::fsm::StateMachine<WorkerADState, ManagerWorkState, WorkerTrigger>;

    ManagerRewardView(engine::GameObject* go, const engine::Vec3& startPos, int id);
    ~ManagerRewardView() override;

    void SetData() override;
    void ClearData() override;
    void Assembly() override;
    void SetTransition() override;
    void RefreshFly() override {}
    bool GetFlyValue() const override { return false; }
    void Update() override;
    void RefreshSpeed() override {}

    bool IsInAD() const;
    void Hire() {}
    void Recycle();
    void OnClickEvent();
    void RandomPos();
    ADRewardState OfferState() const { return FigureOfferState(rewardType); }
    // Its work machine runs: the workers are sped up.
    bool IsWorking() const;
    // The nested machine of ADShow (its Work state is the work machine).
    AdFsm* showFsm = nullptr;

    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Transform> Trans;
    float randomTime = 3.0f;
    engine::Ref<ClickProxy> clickProxy;
    ADRewardType rewardType = ADRewardType::Manager;
    engine::Ref<engine::GameObject> lightEffect;
    engine::Vec3 WorkerPos{0.0f};
    engine::Vec3 startPos{0.0f, 0.0f, -11.0f};
    engine::Vec3 adPos{0.42f, 0.0f, -1.7f};
    std::vector<engine::Vec3> randomPos_w1{
        {0.0f, 0.0f, -1.7f}, {-3.56f, 0.0f, -0.43f}, {3.67f, 0.0f, -1.25f}, {1.0f, 0.0f, 3.33f}};
    std::vector<engine::Vec3> randomPos_w2{
        {0.0f, 0.0f, -1.7f}, {-2.17f, 0.0f, -0.43f}, {2.89f, 0.0f, -0.43f}, {0.95f, 0.0f, 9.67f}};

private:
    int64_t lastClickFrame_ = -1;
};
