// The lift platform: its cycle's order and timings, heights, the rack, the reservation watchdog, and
// production that goes on while the lift's next level is being built.

#include <vector>

#include "WorldFixture.h"
#include "framework/states/TimeState.h"
#include "model/facility/FacilityStorageData.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

namespace {

class LiftPlatformTest : public WorldFixture {
protected:
    // Steps until the lift is in `state`; false after `maxSeconds`.
    bool StepUntil(LiftPlatformView* lift, LiftPlatState state, double maxSeconds = 60) {
        for (int i = 0; i < maxSeconds / game->fixedDt(); ++i) {
            if (lift->State() == state) return true;
            game->Step();
        }
        return lift->State() == state;
    }
    FacilityStorageData* Store(FacilityType t) { return static_cast<FacilityStorageData*>(Facility(t)); }
};

TEST_F(LiftPlatformTest, OneFullCycleRisesUnloadsWaitsForTheRackAndSinks) {
    BootWorld();
    LiftPlatformView* lift = Lift(FacilityType::AlloyPoint);
    ASSERT_NE(lift, nullptr);
    FacilityStorageData* store = Store(FacilityType::AlloyPoint);
    ASSERT_EQ(store->maxNum, 54);
    EXPECT_EQ(lift->productTime, 20.0f);

    // A fresh world: the lift starts at the top; its rack is empty, so it first sinks for its down time,
    // then climbs loaded.
    ASSERT_TRUE(StepUntil(lift, LiftPlatState::Down, 0.1));
    game->StepSeconds(10);
    EXPECT_NEAR(lift->LiftHeight(), 0.085f + (-75.0f - 0.085f) * 0.5f, 0.2f) << "half way down";
    EXPECT_EQ(lift->State(), LiftPlatState::Down);
    ASSERT_TRUE(StepUntil(lift, LiftPlatState::Up, 10.2));

    // The climb: a straight line to -4.5 in the first half, then slower to the top.
    struct Sample {
        double t;
        float height;
    };
    auto* up = lift->fsm->GetState<Tallow::TimeState<LiftPlatState, LiftPlatTrigger>>(LiftPlatState::Up);
    ASSERT_NE(up, nullptr);
    double done = up->nowTime;
    for (Sample s : {Sample{5, -39.75f}, Sample{10, -4.5f}, Sample{15, -2.2075f}}) {
        game->StepSeconds(s.t - done);
        done = s.t;
        EXPECT_NEAR(lift->LiftHeight(), s.height, 0.05f) << "at t = " << s.t;
    }
    ASSERT_TRUE(StepUntil(lift, LiftPlatState::DownLoad, 5.1));
    EXPECT_NEAR(lift->LiftHeight(), 0.085f, 1e-4f) << "at the top after the rise";

    // Unloading: one item at a time onto the rack, a tenth of a second and a step apart.
    game->StepSeconds(1.0);
    EXPECT_GT(store->Storage(), 5);
    EXPECT_LT(store->Storage(), 12);
    ASSERT_TRUE(StepUntil(lift, LiftPlatState::WaitDown, 10));
    EXPECT_EQ(store->Storage(), 54) << "the whole load reaches the rack";
    EXPECT_EQ(lift->InFlight(), 0);

    // It stays at the top until workers have emptied the rack.
    game->StepSeconds(5);
    EXPECT_EQ(lift->State(), LiftPlatState::WaitDown);
    store->SetStorage(0);
    ASSERT_TRUE(StepUntil(lift, LiftPlatState::Down, 0.1));
    game->StepSeconds(10);
    EXPECT_NEAR(lift->LiftHeight(), 0.085f + (-75.0f - 0.085f) * 0.5f, 0.2f);
}

TEST_F(LiftPlatformTest, ARestartWithAStockedRackResumesAtTheTop) {
    BootWorld();
    Store(FacilityType::AlloyPoint)->SetStorage(10);
    ASSERT_TRUE(game->Restart());
    ASSERT_TRUE(game->StepUntilReady());
    LiftPlatformView* lift = Lift(FacilityType::AlloyPoint);
    EXPECT_EQ(lift->State(), LiftPlatState::WaitDown);
    EXPECT_NEAR(lift->LiftHeight(), 0.085f, 1e-4f);
    EXPECT_TRUE(lift->transItems.back()->gameObject().activeSelf());
}

TEST_F(LiftPlatformTest, RackSlotsWrapOnceFull) {
    BootWorld();
    LiftPlatformView* lift = Lift(FacilityType::ChipPoint);
    ASSERT_EQ(lift->transItems.size(), 8u);
    FacilityStorageData* store = Store(FacilityType::ChipPoint);
    struct Case {
        int stored, offset, slot;
    };
    for (Case c :
         {Case{0, -1, -1}, Case{3, -1, 2}, Case{3, 0, 3}, Case{8, 0, 3}, Case{9, 0, 4}, Case{12, 0, 3}}) {
        store->SetStorage(c.stored);
        engine::Transform* t = lift->GetLastStorageTrans(c.offset);
        if (c.slot < 0) {
            EXPECT_EQ(t, nullptr) << c.stored;
        } else {
            EXPECT_EQ(t, lift->transItems[c.slot].Get()) << c.stored << " " << c.offset;
        }
    }
    store->SetStorage(3);
    lift->RefreshView();
    EXPECT_TRUE(lift->transItems[2]->gameObject().activeSelf());
    EXPECT_FALSE(lift->transItems[3]->gameObject().activeSelf());
}

TEST_F(LiftPlatformTest, ALockedPointShowsLostContactAndStaysAtTheBottom) {
    BootWorld();
    LiftPlatformView* lift = Lift(FacilityType::EnergyBarPoint);
    ASSERT_NE(lift, nullptr);
    game->StepSeconds(25);
    EXPECT_FLOAT_EQ(lift->LiftHeight(), -75.0f);
    EXPECT_TRUE(lift->transLostContact->gameObject().activeSelf());
    EXPECT_FALSE(lift->transQuantity->gameObject().activeSelf());
}

TEST_F(LiftPlatformTest, StaleReservationsAreDroppedAfterNinetySeconds) {
    BootWorld();
    FacilityStorageData* store = Store(FacilityType::AlloyPoint);
    store->taskNum = 3;
    game->StepSeconds(89);
    EXPECT_EQ(store->taskNum, 3);
    game->StepSeconds(2);
    EXPECT_EQ(store->taskNum, 0);
    // Reservations that keep changing are live.
    for (int i = 0; i < 3; ++i) {
        store->taskNum = 3 + i;
        game->StepSeconds(60);
    }
    EXPECT_EQ(store->taskNum, 5);
}

TEST_F(LiftPlatformTest, ALiftKeepsProducingWhileItsNextLevelIsBuilt) {
    BootWorld();
    LiftPlatformView* lift = Lift(FacilityType::AlloyPoint);
    FacilityData* alloy = Facility(FacilityType::AlloyPoint);
    // The next level is queued: the build is Building from that moment until it completes.
    alloy->buildItemData->SetState(BuildingState::Building);
    lift->RefreshView();
    EXPECT_TRUE(lift->facilityViewItem->transModel->gameObject().activeSelf())
        << "an upgrade keeps the model";
    EXPECT_FALSE(lift->facilityViewItem->transParent->gameObject().activeSelf());
    std::vector<LiftPlatState> seen;
    for (int i = 0; i < 70 * 60; ++i) {
        game->Step();
        if (seen.empty() || seen.back() != lift->State()) seen.push_back(lift->State());
    }
    std::vector<LiftPlatState> expected = {LiftPlatState::Down, LiftPlatState::Wait, LiftPlatState::Up,
                                           LiftPlatState::DownLoad, LiftPlatState::WaitDown};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(static_cast<FacilityStorageData*>(alloy)->Storage(), 54);
}

}  // namespace
