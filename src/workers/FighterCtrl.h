#pragma once
// FighterCtrl: the cargo ship that brings a resources package. The camera swings to the lifts, the ship
// flies in, stops above the three raw-material points and drops the units one by one onto their racks
// (each unit is credited when it lands), its cargo shrinking as it empties, then flies on, turns and
// leaves. One per world view, made on first use, ticked every frame and cleared at a world change.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "model/ModelEnums.h"
#include "world/LiftPlatformView.h"

class FactoryView;
class FacilityStorageData;

namespace Tallow {
class PointMgr;
}

enum class FighterState : int32_t {
    None = 0,
    CameraMove = 1,
    StartMove = 2,
    PutReward = 3,
    TurnMove = 4,
    Turn = 5,
    EndMove = 6
};
enum class FighterTrigger : int32_t { Work = 0 };

class FighterCtrl {
public:
    using Fsm = engine::fsm::StateMachine<FighterState, FighterState, FighterTrigger>;
    using PutFsm = engine::fsm::StateMachine<FighterState, PutGetState, FighterTrigger>;

    // One raw-material point during the drop step.
    struct DropPoint {
        FacilityType type = FacilityType::None;
        engine::Ref<LiftPlatformView> view;
        FacilityStorageData* storage = nullptr;
        int left = 0;  // units still to drop
        std::vector<engine::Sequence> flights;
    };

    explicit FighterCtrl(FactoryView* factoryView);
    ~FighterCtrl();
    FighterCtrl(const FighterCtrl&) = delete;
    FighterCtrl& operator=(const FighterCtrl&) = delete;

    // The run of `view`, made (and SetData) on first use.
    static FighterCtrl& Of(FactoryView& view);
    // The ship of the world shown now delivers the package; without a world view the units go straight
    // into the current world's lifts.
    static void Deliver(float rewardAlloy, float rewardChip, float rewardEnergy);

    void SetData();
    void Update();
    void ClearData();
    void Show(float rewardAlloy, float rewardChip, float rewardEnergy);
    void RefreshView(float progress);
    engine::Transform* GetFlyPos() { return curModel.Get(); }

    FighterState State() const;
    // Whole units of the packages collected during a run, delivered by the next run.
    const std::array<int, 3>& Queued() const { return queued; }
    // Units in the air on their way to a rack.
    int InFlight() const;

    FactoryView* factoryView;
    engine::Ref<engine::Transform> transFighter;
    std::unique_ptr<Fsm> fsm;
    Tallow::PointMgr* pointMgr = nullptr;
    float moveSpeed = 1.0f;
    float lookTime = 1.5f;
    engine::Tween twCamera;
    engine::Tween twFighter;
    float rewardAlloy = 0.0f;
    float rewardChip = 0.0f;
    float rewardEnergy = 0.0f;
    engine::Ref<engine::Transform> curModel;
    std::vector<engine::Ref<engine::Transform>> transModels;
    engine::Vec3 InitEular{0.0f};
    std::array<DropPoint, 3> drops;
    static constexpr float dropTime = 0.2f;
    static constexpr float dropHigh = 1.2f;
    static constexpr float dropInterval = 0.1f;

private:
    void Assembly();
    void SetTransition();
    engine::Vec3 PointPos(const char* name, bool& found);
    engine::Tween MoveTo(const char* point, engine::Ease ease, std::function<void()> done);
    void BeginDrops();
    void DropOne(DropPoint& point);
    void Landed(DropPoint& point, const engine::Sequence& seq);
    void CompleteDrops();
    void KillDrops();
    void ShowShip(bool on);
    // The game is quitting or going to the background, where it may be killed: every unit of the run and
    // of the queue goes into its rack now, and the ship is called back.
    void LandAllNow();

    // Packages collected while the ship was out wait here for the next run.
    std::array<int, 3> queued{0, 0, 0};
    // Tweens and landings check it, so nothing reaches a controller that has gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    int quitListener_ = 0;
    int pauseListener_ = 0;
};
