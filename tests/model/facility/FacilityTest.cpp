// Facilities: levels advancing together, capacities and production times, and level completion.

#include <climits>

#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"
#include "model/ModelTestSupport.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefFacilityData.h"

namespace {

// Drives the facilities of a small world through orders, deliveries and level changes, and checks
// their levels, stock, queue entries, messages and saved values. The usual path of a build is
// StartBuild, which queues the facility and sets it to Building, then delivery of the full cost,
// which moves it to WaitBuildOver, then BuildComplete or enough frames, which raise the level and
// empty the queue entry. The tests that read a capacity or time after SetLevel call SetLevelData
// in between, since those values are derived from the level.
class FacilityTest : public ModelTest {
protected:
    void SetUp() override {
        // The tables have to be written before Start, because the model takes its rows from them
        // as it starts.
        WriteSmallWorld(tables);
        Start();
    }
    // The world is asked on each call instead of being held, so the helpers still work after a
    // restart; CorruptStoredLevelIsKeptInRange looks its facility up again for this reason.
    FacilityInfo* info() const { return world()->facilityInfo.get(); }
    FacilityData* get(FacilityType t) const { return info()->GetFacilityDataByFacilityType(t); }
    // Delivers every material of the facility's current level.
    void DeliverAll(FacilityData* f) {
        // The whole CostCount goes in with one call per material. For a facility in Building the
        // last one moves the state to WaitBuildOver, but the level does not change yet.
        for (EnumCurrencyType type : f->buildItemData->BuildCurrencyTypeList)
            f->buildItemData->AddCurrency(type, f->buildItemData->GetCurrencyData(type)->CostCount, {});
    }
};

// The cost belongs to the step from the present level. The alloy point is unlocked by default and
// stands at level 1, so one increment is already in its 16 chips; the machine at level 0 pays the
// plain base of 10.
TEST_F(FacilityTest, FreshWorldStartsFromTheDefaultUnlocks) {
    FacilityData* alloy = get(FacilityType::AlloyPoint);
    FacilityData* press = get(FacilityType::PressingMachine);
    EXPECT_EQ(alloy->Level(), 1);
    EXPECT_EQ(alloy->buildItemData->State(), BuildingState::BuildOver);
    EXPECT_EQ(alloy->buildItemData->GetCurrencyData(EnumCurrencyType::Chip)->CostCount, 16)
        << "base + 1 x add";
    EXPECT_EQ(press->Level(), 0);
    EXPECT_EQ(press->buildItemData->State(), BuildingState::Lock);
    EXPECT_EQ(press->buildItemData->GetCurrencyData(EnumCurrencyType::Alloy)->CostCount, 10);
    EXPECT_EQ(press->GetIconName(), "MPressing");
    EXPECT_EQ(press->GetSaveKey(SaveKeys::FacilityData::FACILITY_LEVEL),
              SaveKeys::FacilityData::LevelKey(3, 1));
    EXPECT_EQ(press->buildItemData->GetCurrencyData(EnumCurrencyType::Chip)->GetSaveKey(),
              SaveKeys::BuildCurrencyData::FacilityCurrencyKey(3, 1, "Chip"));
    EXPECT_EQ(press->buildItemData->stateSaveKey, SaveKeys::BuildItemData::FacilityStateKey(3, 1));
    EXPECT_NE(dynamic_cast<MachineStorageData*>(press), nullptr);
    EXPECT_NE(dynamic_cast<PortalData*>(get(FacilityType::Portal)), nullptr);
    // The lookup goes by what a facility produces: the machine is found under AlloyPlate, its
    // product. A currency that no facility stores gives null, so callers need a check.
    EXPECT_EQ(info()->GetStorage(EnumCurrencyType::AlloyPlate), press);
    EXPECT_EQ(info()->GetStorage(EnumCurrencyType::EnergyBar), nullptr);
}

// The lowest level among the facilities below their maximum sets the limit for the others. With
// the lowest at 0, just the facility at 0 may build, and level 1 is already refused. With the
// lowest at 1, levels 2 and 3 may still build and 4 may not.
TEST_F(FacilityTest, LevelsAdvanceTogether) {
    FacilityData* alloy = get(FacilityType::AlloyPoint);
    FacilityData* chip = get(FacilityType::ChipPoint);
    FacilityData* press = get(FacilityType::PressingMachine);
    get(FacilityType::Portal)->SetLevel(3);  // at its maximum: not counted
    struct Case {
        int a, c, p;
        bool canA, canC, canP;
    };
    const std::vector<Case> cases = {
        {1, 0, 2, false, true, false},
        {1, 1, 3, true, true, true},
        {1, 2, 4, true, true, false},
    };
    for (const Case& k : cases) {
        alloy->SetLevel(k.a);
        chip->SetLevel(k.c);
        press->SetLevel(k.p);
        EXPECT_EQ(alloy->IsLevelCanBuild(), k.canA) << k.a << k.c << k.p;
        EXPECT_EQ(chip->IsLevelCanBuild(), k.canC) << k.a << k.c << k.p;
        EXPECT_EQ(press->IsLevelCanBuild(), k.canP) << k.a << k.c << k.p;
    }
    for (FacilityData* f : info()->FacilityDataList) f->SetLevel(f->RefData->MaxLevel);
    // With each facility at its maximum there is no level left to take the minimum of, so the
    // search keeps its starting value.
    EXPECT_EQ(info()->GetMiniFacilityLevel(), INT_MAX);
    EXPECT_FALSE(info()->CanBuild());
}

// The machine needs the Cloister, which is finished once its frame, floor and wall are built.
// Until then StartBuild returns false and does not queue the machine for later.
TEST_F(FacilityTest, PrerequisiteBuildingGatesTheFacility) {
    FacilityData* press = get(FacilityType::PressingMachine);
    EXPECT_FALSE(press->IsPreBuildUnLock());
    EXPECT_FALSE(press->StartBuild());
    for (auto id : {BuildingUnlockedItem::Cloister_Frame, BuildingUnlockedItem::Cloister_Floor,
                    BuildingUnlockedItem::Cloister_Wall})
        (*world()->buildingInfo->BuildingItemDataDic.Find(id))->BuildAll();
    EXPECT_TRUE(press->IsCanBuild());
}

TEST_F(FacilityTest, CapacityAndProductionTimeFollowTheLevel) {
    auto* alloy = dynamic_cast<FacilityStorageData*>(get(FacilityType::AlloyPoint));
    auto* chip = dynamic_cast<FacilityStorageData*>(get(FacilityType::ChipPoint));
    auto* press = dynamic_cast<MachineStorageData*>(get(FacilityType::PressingMachine));
    EXPECT_EQ(alloy->maxNum, 54);
    EXPECT_EQ(chip->maxNum, 33);
    EXPECT_FLOAT_EQ(alloy->CreateTime, 20.0f);
    // Capacity grows with the level: 54 at level 1 becomes 108 at level 2. The machine already
    // holds 5 at level 0 and reaches 20 at level 3.
    alloy->SetLevel(2);
    alloy->SetLevelData();
    EXPECT_EQ(alloy->maxNum, 108);
    EXPECT_EQ(press->maxNum, 5);
    EXPECT_FLOAT_EQ(press->CreateTime, 0.8f);
    press->SetLevel(3);
    press->SetLevelData();
    EXPECT_EQ(press->maxNum, 20);
    press->SetLevel(5);
    press->SetLevelData();
    // The time shrinks from 0.8 at level 0 to 0.2 at level 5. An absolute tolerance leaves room
    // for rounding in the float arithmetic.
    EXPECT_NEAR(press->CreateTime, 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(get(FacilityType::Portal)->CreateTime, 10.0f);
    EXPECT_EQ(press->EnumCurrencyTypeRaw, EnumCurrencyType::Alloy);
    EXPECT_EQ(press->EnumCurrencyTypeProduct, EnumCurrencyType::AlloyPlate);
    EXPECT_EQ(press->GetRawMatNum(), 2);
    EXPECT_EQ(press->GetProductionNum(), 1);
}

TEST_F(FacilityTest, StockAndReservations) {
    auto* alloy = dynamic_cast<FacilityStorageData*>(get(FacilityType::AlloyPoint));
    // With true as second argument the capacity of 54 is tested before adding, not after: 50 is
    // below it, so 10 more are taken and the stock ends at 60.
    alloy->AddStorage(50, true);
    alloy->AddStorage(10, true);
    EXPECT_EQ(alloy->Storage(), 60) << "one addition may go past the capacity";
    alloy->AddStorage(5, true);
    EXPECT_EQ(alloy->Storage(), 60) << "refused when already full";
    // Passing false skips the capacity test, giving 65. The removal of 3 then goes through
    // although the stock is over capacity, so the test must not block negative amounts.
    alloy->AddStorage(5, false);
    alloy->AddStorage(-3, true);
    EXPECT_EQ(alloy->Storage(), 62);
    alloy->AddTaskStorage(10);
    EXPECT_EQ(alloy->GetStorageNum(), 52);
    // Releasing more than is reserved stops at 0. At -5 the free stock would come out higher than
    // the real stock.
    alloy->AddTaskStorage(-15);
    EXPECT_EQ(alloy->taskNum, 0);
    // No save call comes before this, so each stock change has to write its value itself. The
    // default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::FacilityStorageData::StorageKey(1, 1), -1), 62);
}

TEST_F(FacilityTest, StockAndReservationsSaturate) {
    auto* alloy = dynamic_cast<FacilityStorageData*>(get(FacilityType::AlloyPoint));
    alloy->AddStorage(INT32_MAX, false);
    alloy->AddStorage(INT32_MAX, false);
    EXPECT_EQ(alloy->Storage(), INT32_MAX);
    alloy->AddTaskStorage(INT32_MAX);
    alloy->AddTaskStorage(INT32_MAX);
    EXPECT_EQ(alloy->taskNum, INT32_MAX);
    // The reservations still stand at INT32_MAX here, so a plain 32-bit subtraction would
    // overflow, which is undefined for signed integers. The result has to stop at the lower limit.
    alloy->SetStorage(INT32_MIN);
    EXPECT_EQ(alloy->GetStorageNum(), INT32_MIN) << "stock minus reservations, without wrapping round";
    auto* press = dynamic_cast<MachineStorageData*>(get(FacilityType::PressingMachine));
    press->AddTempStorage(INT32_MAX);
    press->AddTempStorage(1);
    EXPECT_EQ(press->TempStorage, INT32_MAX);
}

TEST_F(FacilityTest, LevelCompletesOnceAndStartsTheNextLevelFromNothing) {
    FacilityData* portal = get(FacilityType::Portal);
    ASSERT_TRUE(portal->StartBuild());
    EXPECT_EQ(portal->buildItemData->State(), BuildingState::Building);
    EXPECT_EQ(info()->GetScheduleNum(), 1);
    ASSERT_EQ(world()->GetBuildData(), portal);
    DeliverAll(portal);
    ASSERT_EQ(portal->buildItemData->State(), BuildingState::WaitBuildOver);

    // The recorder starts after the deliveries, so it holds just what the completion sends. The
    // order is part of the check, and the FacilityLevelChange message in first place is read by
    // index below.
    MsgRecorder rec({SendType::FacilityLevelChange, SendType::ScheduleChange, SendType::RefreshNextSchedule,
                     SendType::RefreshBuildUI});
    portal->buildItemData->BuildComplete();
    const std::vector<SendType> expected = {SendType::FacilityLevelChange, SendType::ScheduleChange,
                                            SendType::RefreshNextSchedule, SendType::RefreshBuildUI};
    EXPECT_EQ(rec.Kinds(), expected);
    EXPECT_EQ(rec.log[0].args.Enum<FacilityType>(0), FacilityType::Portal);
    EXPECT_EQ(portal->Level(), 1);
    EXPECT_EQ(portal->buildItemData->State(), BuildingState::BuildOver);
    BuildCurrencyData* cost = portal->buildItemData->GetCurrencyData(EnumCurrencyType::Alloy);
    EXPECT_EQ(cost->CostCount, 10);
    EXPECT_EQ(cost->BuildCount(), 0);
    EXPECT_EQ(cost->TaskLeftCount, 10);
    EXPECT_FALSE(portal->IsAllTaskComplete());
    EXPECT_EQ(info()->GetScheduleNum(), 0);

    // The build overlay's boost announces the same completion a second time: nothing more happens.
    rec.Clear();
    Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(portal->buildItemData.get())});
    EXPECT_EQ(portal->Level(), 1);
    EXPECT_EQ(rec.log.size(), 0u);
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::FacilityData::LevelKey(4, 1), -1), 1);
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::BuildItemData::FacilityStateKey(4, 1), -1), 3);
}

TEST_F(FacilityTest, OrderWhileTheLevelIsUnderWayIsRefusedAndTheQueueMovesOn) {
    FacilityData* portal = get(FacilityType::Portal);
    ASSERT_TRUE(portal->StartBuild());
    EXPECT_FALSE(portal->StartBuild());
    EXPECT_TRUE(game.HasLog("StartBuild: Portal is already queued; order ignored"));
    ASSERT_EQ(world()->GetBuildData(), portal);
    DeliverAll(portal);
    ASSERT_EQ(portal->buildItemData->State(), BuildingState::WaitBuildOver);
    // Every material is in: setting it back to Building would leave it waiting for a delivery that can
    // never come, first in the queue, for ever.
    EXPECT_FALSE(portal->StartBuild());
    // Out of the queue, the order can no longer be refused as already queued. The state alone has
    // to refuse it now, which is why the second message differs from the first.
    info()->RemoveSchedule(portal);
    EXPECT_FALSE(portal->StartBuild()) << "waiting out its build time, even outside the queue";
    EXPECT_TRUE(game.HasLog("StartBuild: Portal is already waiting out its build time; order ignored"));
    EXPECT_EQ(portal->buildItemData->State(), BuildingState::WaitBuildOver);
    info()->AddSchedule(portal);
    // The facility went back into the queue so that frames can finish it. The loop ends as soon as
    // the level rises and gives up after 100 x 0.05 = 5 seconds.
    for (int i = 0; i < 100 && portal->Level() == 0; ++i) Frame(0.05f);
    EXPECT_EQ(portal->Level(), 1);
    EXPECT_EQ(info()->GetScheduleNum(), 0);
    EXPECT_EQ(world()->GetBuildData(), nullptr);
}

TEST_F(FacilityTest, DeveloperCompletionOfAQueuedLevelTakesItOutOfTheQueue) {
    FacilityData* portal = get(FacilityType::Portal);
    ASSERT_TRUE(portal->StartBuild());
    ASSERT_EQ(world()->GetBuildData(), portal);
    // A part delivery makes the later check of BuildCount meaningful: these 2 alloy must not count
    // towards the next level.
    portal->buildItemData->AddCurrency(EnumCurrencyType::Alloy, 2, {});
    MsgRecorder rec({SendType::ScheduleChange, SendType::RefreshNextSchedule});
    info()->UnLockFirst();
    EXPECT_EQ(portal->Level(), 1);
    EXPECT_EQ(portal->buildItemData->State(), BuildingState::BuildOver);
    EXPECT_EQ(info()->GetScheduleNum(), 0);
    EXPECT_EQ(rec.Kinds(), (std::vector<SendType>{SendType::ScheduleChange, SendType::RefreshNextSchedule}));
    EXPECT_EQ(portal->buildItemData->GetCurrencyData(EnumCurrencyType::Alloy)->BuildCount(), 0)
        << "the next level starts from nothing";
    EXPECT_EQ(world()->GetBuildData(), nullptr);
    // The state is read again after GetBuildData, because that call sets the item it chooses to
    // Building. A leftover queue entry would show up here.
    EXPECT_EQ(portal->buildItemData->State(), BuildingState::BuildOver) << "not taken up again";
}

TEST_F(FacilityTest, DeveloperCompletionPicksTheFacilityThatNeedsALevel) {
    MsgRecorder rec({SendType::RefreshFacilityView, SendType::FacilityLevelChange});
    info()->UnLockFirst();  // the portal: buildable, level 0 (the machine still waits for the Cloister)
    ASSERT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[1].args.Enum<FacilityType>(0), FacilityType::Portal);
    EXPECT_EQ(get(FacilityType::Portal)->Level(), 1);
}

// Saved numbers are brought into range on loading: level 99 becomes the maximum of 5, and the
// unknown state 17 becomes BuildOver for this facility.
TEST_F(FacilityTest, CorruptStoredLevelIsKeptInRange) {
    LocalSave::SetInt(SaveKeys::FacilityData::LevelKey(1, 1), 99);
    LocalSave::SetInt(SaveKeys::BuildItemData::FacilityStateKey(1, 1), 17);
    Restart();
    EXPECT_EQ(get(FacilityType::AlloyPoint)->Level(), 5);
    EXPECT_EQ(get(FacilityType::AlloyPoint)->buildItemData->State(), BuildingState::BuildOver);
    EXPECT_TRUE(game.HasLog("is outside 0..5"));
}

}  // namespace
