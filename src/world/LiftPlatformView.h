/*
 * Declares a facility view whose progress is held in a state machine of lift states and in a list
 * of running flight sequences. State() and InFlight() report on the two without changing them, so
 * both can be called before the state machine exists. The view owns its state machine, while the
 * storage data is a plain pointer that does not keep its target alive.
 */
#pragma once
// LiftPlatformView: a raw-material point as a space lift. The platform rises from far below loaded with
// material, unloads it item by item onto the rack beside it, waits at the top until workers have
// emptied the rack, sinks back and starts again.

#include <memory>
#include <vector>

#include "engine/fsm/StateMachine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "world/FacilityView.h"

class FacilityStorageData;

enum class LiftPlatState : int32_t {
    Wait = 0,
    Idle = 1,
    IdleUp = 2,
    Up = 3,
    UpSlow = 4,
    DownLoad = 5,
    WaitDown = 6,
    Down = 7
};
enum class LiftPlatTrigger : int32_t { NextWork = 0 };
enum class PutGetState : int32_t { Wait = 0, Work = 1, Exit = 2 };

class LiftPlatformView : public FacilityView {
public:
    using Fsm = engine::fsm::StateMachine<LiftPlatState, LiftPlatState, LiftPlatTrigger>;
    using PutFsm = engine::fsm::StateMachine<LiftPlatState, PutGetState, LiftPlatTrigger>;

    static constexpr float interval = 0.1f;
    static constexpr int GROUP_COUNT = 4;

    std::string TypeName() const override { return "LiftPlatformView"; }
    ~LiftPlatformView() override;

    void Init() override;
    void SetData(FacilityData* data) override;
    void ClearData() override;
    void RefreshView() override;
    void RefreshData() override;
    engine::Transform* GetLastStorageTrans(int offset) override;
    void ViewUpdate() override;

    void RefreshLiftView(int count);
    engine::Transform* GetLiftTran(int num);
    void AddBaseMat();
    void Assembly();

    // Falls back to Wait while the machine is missing or not running, so a caller cannot tell that
    // case from the machine's own Wait state and has to look at fsm where the difference matters.
    LiftPlatState State() const {
        return fsm && fsm->IsRunning() ? fsm->ActiveStateId() : LiftPlatState::Wait;
    }
    float LiftHeight() const;
    int InFlight() const { return static_cast<int>(flights.size()); }

    FacilityStorageData* liftFacilityData = nullptr;
    EnumCurrencyType figureMaterial = EnumCurrencyType::None;  // what its rack and lift show
    engine::Ref<engine::Transform> transStorage;
    engine::Ref<engine::Transform> transLift;
    engine::Ref<engine::Transform> transQuantity;
    engine::Ref<engine::ui::Text> txtContent;
    engine::Ref<engine::Transform> transLiftStorage;
    engine::Ref<engine::Transform> transLostContact;
    std::vector<engine::Ref<engine::Transform>> transLiftItems;
    std::vector<engine::Ref<engine::Transform>> transItems;
    std::vector<engine::Ref<engine::Transform>> transSparks;
    std::vector<engine::Ref<engine::Transform>> transFire;
    // From top to bottom the heights are upHigh 0.085, midHigh -4.5, downStart -55 and downHigh
    // -75, so downStart lies 20 units above the lowest point. Keep that order when tuning them.
    float upHigh = 0.085f;
    float midHigh = -4.5f;
    float downHigh = -75.0f;
    float downStart = -55.0f;
    int liftMaxNum = 0;
    std::unique_ptr<Fsm> fsm;
    float checkTime = 0.0f;
    float checkTimeMax = 90.0f;
    int taskNumNow = 0;
    int putCount = 0;
    // InFlight() is the size of this list, so a sequence has to leave it when its flight ends or
    // the count stays too high.
    std::vector<engine::Sequence> flights;

private:
    void SetHeight(float y);
    void PlayAll(std::vector<engine::Ref<engine::Transform>>& list, bool play);
    void Climb(float t, float from);
    void FlyOne();
    void Landed(const engine::Sequence& seq);
    void CompleteFlights();
    bool firstHalfDone_ = false;
};
