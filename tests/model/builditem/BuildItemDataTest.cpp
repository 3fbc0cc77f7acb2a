// Material requirements: reservation and delivery counts, the finishing wait and its messages.

#include <cstdint>

#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"
#include "model/ModelTestSupport.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"

namespace {

// Follows the materials of one part from order to completion. Workers reserve units with
// AddTaskCount, AddCurrency turns reservations into delivered units, and the delivery that
// completes the last material starts the finishing wait, which frames then run down to BuildOver.
// TaskLeftCount ties the counts together: it is the cost minus what is delivered and what is
// reserved, and never below 0 in these tests. Deliveries count only in Building, so tests that
// deliver to the frame call MakeCurrent first.
class BuildItemDataTest : public ModelTest {
protected:
    void SetUp() override {
        WriteSmallWorld(tables);
        Start();
        frame = world()->buildingInfo->GetBuildingDataByID(1);  // Alloy 20, Chip 12
        item = frame->BuildItemData.get();
    }
    // Queues the frame and lets it become the current build.
    void MakeCurrent() {
        ASSERT_TRUE(frame->StartBuild());
        // This call is what moves the item from Lock to Building, which the next check confirms.
        ASSERT_EQ(world()->GetBuildData(), frame);
        ASSERT_EQ(item->State(), BuildingState::Building);
    }
    BuildCurrencyData* alloy() const { return item->GetCurrencyData(EnumCurrencyType::Alloy); }
    BuildCurrencyData* chip() const { return item->GetCurrencyData(EnumCurrencyType::Chip); }

    // Both pointers lead into the world made by Start and own nothing; after a Restart the part
    // has to be looked up again.
    BuildingItemData* frame = nullptr;
    BuildItemData* item = nullptr;
};

TEST_F(BuildItemDataTest, PartCostIsRowAmountTimesBuildCount) {
    EXPECT_EQ(alloy()->CostCount, 20);
    EXPECT_EQ(chip()->CostCount, 12);
    // The order counts: GetCanUseCurrencyData offers the first material that still has units to
    // reserve, so Alloy comes before Chip.
    EXPECT_EQ(item->BuildCurrencyTypeList,
              (std::vector<EnumCurrencyType>{EnumCurrencyType::Alloy, EnumCurrencyType::Chip}));
    EXPECT_EQ(alloy()->TaskLeftCount, 20);
    EXPECT_EQ(item->State(), BuildingState::Lock);
    // Saved progress is found through these keys, so a change to them would leave existing counts
    // and states unread.
    EXPECT_EQ(alloy()->GetSaveKey(), SaveKeys::BuildCurrencyData::PartCurrencyKey(1, 1, "Alloy"));
    EXPECT_EQ(item->stateSaveKey, SaveKeys::BuildItemData::PartStateKey(1, 1));
}

TEST_F(BuildItemDataTest, TwoWorkersReserveAndDeliverUnitByUnit) {
    MakeCurrent();
    // Chip is full and Alloy has 12 of 20, which leaves 8 units for the two workers to share as 5
    // and 3.
    chip()->SetBuildCount(12);
    alloy()->SetBuildCount(12);
    MsgRecorder rec({SendType::CheckBuildStart, SendType::BuildCurrencyChange});
    int callbacks = 0;
    auto onDone = [&] { ++callbacks; };

    // Both workers find the frame and its first material with units left.
    ASSERT_EQ(frame->GetCanUseBuildItemData(), item);
    ASSERT_EQ(item->GetCanUseCurrencyData(), alloy());
    alloy()->AddTaskCount(5);
    ASSERT_EQ(item->GetCanUseCurrencyData(), alloy());
    alloy()->AddTaskCount(3);
    EXPECT_EQ(alloy()->TaskLeftCount, 0);
    // The 8 units are still on their way, but all are spoken for, so a third worker gets no task
    // here.
    EXPECT_EQ(item->GetCanUseCurrencyData(), nullptr) << "nothing left to reserve";
    EXPECT_EQ(frame->GetCanUseBuildItemData(), nullptr);

    // Each delivered unit also gives up one reservation: 12 + 5 = 17 delivered, 8 - 5 = 3
    // reserved, and 20 - 17 - 3 still leaves 0.
    for (int i = 0; i < 5; ++i) item->AddCurrency(EnumCurrencyType::Alloy, 1, onDone);
    EXPECT_EQ(alloy()->TaskCount, 3);
    EXPECT_EQ(alloy()->BuildCount(), 17);
    EXPECT_EQ(alloy()->TaskLeftCount, 0);
    EXPECT_EQ(item->State(), BuildingState::Building);
    for (int i = 0; i < 3; ++i) item->AddCurrency(EnumCurrencyType::Alloy, 1, onDone);
    EXPECT_EQ(alloy()->BuildCount(), 20);
    EXPECT_EQ(item->State(), BuildingState::WaitBuildOver);
    // The callback goes along with all eight deliveries but runs once, for the one that completes
    // the item.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(rec.Count(SendType::CheckBuildStart), 1);
    EXPECT_EQ(rec.Count(SendType::BuildCurrencyChange), 8);
    EXPECT_EQ(rec.log.front().args.Ptr<BuildItemData>(0), item);
    EXPECT_EQ(LocalSave::GetInt(alloy()->GetSaveKey(), -1), 20);
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::BuildItemData::PartStateKey(1, 1), -1),
              static_cast<int>(BuildingState::WaitBuildOver));
}

TEST_F(BuildItemDataTest, OversizedDeliveryFillsTheCostAndLosesTheRest) {
    MakeCurrent();
    alloy()->SetBuildCount(16);
    alloy()->AddTaskCount(4);
    // 16 + 6 would be 22, so the count stops at 20; the reservation of 4 stops at 0 instead of
    // falling to -2.
    item->AddCurrency(EnumCurrencyType::Alloy, 6, {});
    EXPECT_EQ(alloy()->BuildCount(), 20);
    EXPECT_EQ(alloy()->TaskCount, 0);
    EXPECT_EQ(alloy()->TaskLeftCount, 0);
}

TEST_F(BuildItemDataTest, DeliveriesOutsideBuildingOrOfUnneededMaterialAreDropped) {
    item->AddCurrency(EnumCurrencyType::Alloy, 3, {});  // still Lock
    EXPECT_EQ(alloy()->BuildCount(), 0);
    MakeCurrent();
    // EnergyBar is not among the frame's materials, so there is no count it could raise.
    item->AddCurrency(EnumCurrencyType::EnergyBar, 3, {});
    // Completion fills the counts by itself: Alloy reads 20 although none was delivered, and the
    // unit that arrives afterwards changes nothing.
    item->BuildComplete();  // completed by the boost while a worker was walking
    item->AddCurrency(EnumCurrencyType::Alloy, 1, {});
    EXPECT_EQ(alloy()->BuildCount(), 20);
    EXPECT_EQ(item->State(), BuildingState::BuildOver);
}

TEST_F(BuildItemDataTest, MaterialChoiceSkipsCompleteAndFullyReserved) {
    MakeCurrent();
    alloy()->SetBuildCount(20);
    // The leftover reservation must not make a fully delivered material a candidate again, so the
    // choice moves on to Chip.
    alloy()->AddTaskCount(2);  // complete, yet still reserved
    EXPECT_EQ(item->GetCanUseCurrencyData(), chip());
    chip()->AddTaskCount(12);
    EXPECT_EQ(item->GetCanUseCurrencyData(), nullptr);
    // All tasks complete means nothing is left to reserve; with 0 of 12 chips delivered, the build
    // itself is not complete.
    EXPECT_TRUE(item->IsAllTaskComplete());
    EXPECT_FALSE(item->IsAllBuildComplete());
    chip()->AddTaskCount(-20);
    EXPECT_EQ(chip()->TaskCount, 0) << "reservations never go below 0";
    // The text shows delivered units over the cost; a material the item does not need gives no
    // text at all.
    EXPECT_EQ(item->GetProgressDes(EnumCurrencyType::Chip).value_or(""), "0/12");
    EXPECT_FALSE(item->GetProgressDes(EnumCurrencyType::SmartChip).has_value());
}

TEST_F(BuildItemDataTest, FinishingWaitReportsEverySevenFramesThenCompletesOnce) {
    MakeCurrent();
    alloy()->SetBuildCount(20);
    // One chip is left open so that the wait is started by a real delivery.
    chip()->SetBuildCount(11);
    item->AddCurrency(EnumCurrencyType::Chip, 1, {});
    ASSERT_EQ(item->State(), BuildingState::WaitBuildOver);
    MsgRecorder rec({SendType::WaitBuildTimeChange, SendType::CheckBuildEnd});
    std::vector<int> framesWithChange;
    int completedAt = 0;
    // The limit of 80 frames ends the loop even if completion never comes; completedAt then stays
    // 0 and the check below fails.
    for (int f = 1; f <= 80 && completedAt == 0; ++f) {
        // Only messages added during this frame are looked at, so each one can be tied to its
        // frame number.
        size_t before = rec.log.size();
        Frame(0.016f);
        for (size_t i = before; i < rec.log.size(); ++i) {
            if (rec.log[i].type == SendType::WaitBuildTimeChange) framesWithChange.push_back(f);
            if (rec.log[i].type == SendType::CheckBuildEnd) completedAt = f;
        }
    }
    EXPECT_EQ(framesWithChange, (std::vector<int>{7, 14, 21, 28, 35, 42, 49, 56, 63}));
    // Completion falls on the ninth report, after 63 x 0.016 = 1.008 seconds; the eighth, at frame
    // 56, came at 0.896.
    EXPECT_EQ(completedAt, 63);
    EXPECT_EQ(rec.Count(SendType::CheckBuildEnd), 1);
    EXPECT_EQ(item->State(), BuildingState::BuildOver);
    Frame(0.016f);
    EXPECT_EQ(rec.Count(SendType::CheckBuildEnd), 1);
}

TEST_F(BuildItemDataTest, CountsSaturateInsteadOfOverflowing) {
    // Past what a loaded table can hold, as a save or a caller could still bring them.
    ConsumableData big(EnumCurrencyType::Alloy, INT32_MAX, INT32_MAX);
    big.MulValue(4);
    EXPECT_EQ(big.ConsumableBase, INT32_MAX);
    // A free-standing item with save keys of its own, so the frame's counts stay out of this test.
    BuildItemData owner("test_state", BuildType::Facility, 1.0f, 0);
    owner.AddBuildCurrencyData(big, "test_alloy");
    BuildCurrencyData* c = owner.GetCurrencyData(EnumCurrencyType::Alloy);
    ASSERT_NE(c, nullptr);
    // The cost would be the base plus 3 times the addition, both at INT32_MAX already, so the sum
    // is held at that limit.
    c->SetCost(3);
    EXPECT_EQ(c->CostCount, INT32_MAX) << "base + level x add";
    c->AddConsumableData(big);
    EXPECT_EQ(c->BaseCount, INT32_MAX);
    c->AddTaskCount(INT32_MAX);
    c->AddTaskCount(INT32_MAX);
    EXPECT_EQ(c->TaskCount, INT32_MAX);
    EXPECT_EQ(c->TaskLeftCount, 0);
    // A delivery takes its amount off the reservations, so a negative one would add to a TaskCount
    // already at the limit; it has to stay there, and the delivered count must not drop below 0.
    c->AddBuildCount(-INT32_MAX);
    EXPECT_EQ(c->TaskCount, INT32_MAX);
    EXPECT_EQ(c->BuildCount(), 0);
    c->AddBuildCount(INT32_MAX);
    c->AddBuildCount(INT32_MAX);
    EXPECT_EQ(c->BuildCount(), INT32_MAX);
    EXPECT_TRUE(c->IsBuildComplete());
    EXPECT_EQ(c->TaskLeftCount, 0);
    EXPECT_FLOAT_EQ(owner.GetProgress(), 1.0f);
}

TEST_F(BuildItemDataTest, DeliveredCountsSurviveARestartButReservationsDoNot) {
    MakeCurrent();
    alloy()->AddTaskCount(7);
    item->AddCurrency(EnumCurrencyType::Alloy, 4, {});
    Restart();
    BuildingItemData* again = world()->buildingInfo->GetBuildingDataByID(1);
    BuildCurrencyData* a = again->BuildItemData->GetCurrencyData(EnumCurrencyType::Alloy);
    EXPECT_EQ(a->BuildCount(), 4);
    EXPECT_EQ(a->TaskCount, 0);
    // Before the restart 4 units were delivered and 3 still reserved, leaving 13. Afterwards only
    // the 4 remain, so 20 - 4 = 16 can be reserved again; a kept reservation would hold back units
    // that nobody brings.
    EXPECT_EQ(a->TaskLeftCount, 16);
    EXPECT_EQ(again->BuildItemData->State(), BuildingState::Building);
}

}  // namespace
