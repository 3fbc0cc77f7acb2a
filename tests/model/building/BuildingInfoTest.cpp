// Buildings and their parts: the order parts may be queued in, prerequisites, grades and completion.

#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"
#include "model/ModelTestSupport.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"

namespace {

// Drives a small world through real build orders and checks which parts may be queued, when the
// grade rises and which messages go out in what order. Most tests share one set of tables, written
// in SetUp before Start builds the world from them. Complete takes a part along the whole path: it
// is queued, taken up by the world as the current build, supplied with its full cost and then
// finished without running frames. The fixture at the end writes its own rows, to reach a gap in
// the grades that the small world does not have.
class BuildingInfoTest : public ModelTest {
protected:
    void SetUp() override {
        WriteSmallWorld(tables);
        Start();
    }
    BuildingInfo* info() const { return world()->buildingInfo.get(); }
    // The id must belong to a part of the small world, because the result of Find is dereferenced
    // directly.
    BuildingItemData* part(BuildingUnlockedItem id) const { return *info()->BuildingItemDataDic.Find(id); }
    // Completes a part the way the game does: deliveries, finishing wait, CheckBuildEnd.
    void Complete(BuildingItemData* p) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
        // checks of that test still run.
        ASSERT_TRUE(p->StartBuild());
        // Asking for the current build also moves the part from Lock to Building; AddCurrency
        // drops deliveries in other states.
        ASSERT_EQ(world()->GetBuildData(), p);
        for (EnumCurrencyType type : p->EnumCurrencyTypes)
            p->BuildItemData->AddCurrency(type, p->BuildItemData->GetCurrencyData(type)->CostCount, {});
        // Ends the finishing wait at once, so no frames have to be run.
        p->BuildItemData->BuildComplete();
        ASSERT_TRUE(p->IsMax());
        ASSERT_FALSE(info()->IsInSchedule(p));
    }
};

TEST_F(BuildingInfoTest, StructureInRowOrderThenEquipment) {
    auto* a = part(BuildingUnlockedItem::Cloister_Frame);
    auto* b = part(BuildingUnlockedItem::Cloister_Floor);
    auto* c = part(BuildingUnlockedItem::Cloister_Wall);
    auto* e = part(BuildingUnlockedItem::Cloister_Locker);
    EXPECT_EQ(b->ItemID, 1);
    EXPECT_TRUE(a->IsCanBuild());
    // Structural parts open one after another in row order, so the floor waits for the frame.
    EXPECT_FALSE(b->IsCanBuild());
    EXPECT_FALSE(e->IsCanBuild());
    Complete(a);
    EXPECT_TRUE(b->IsCanBuild());
    EXPECT_FALSE(c->IsCanBuild());
    Complete(b);
    // The locker is equipment: one structural part still missing, here the wall, is enough to hold
    // it back.
    EXPECT_FALSE(e->IsCanBuild());
    Complete(c);
    EXPECT_TRUE(e->IsCanBuild());
    EXPECT_TRUE(info()->IsBuildingTypeFrastructureUnlockAll(BuildingType::Cloister));
    // The structure stands but the locker does not, so the two questions about the same building
    // get different answers.
    EXPECT_FALSE(info()->IsBuildingTypeUnLockAll(BuildingType::Cloister, false));
    EXPECT_FALSE(a->IsCanBuild()) << "a complete part cannot be queued again";
}

TEST_F(BuildingInfoTest, PrerequisiteFacilityMustHaveFinishedItsCurrentBuild) {
    auto* workFrame = part(BuildingUnlockedItem::WorkRoom_Frame);
    FacilityData* press = world()->facilityInfo->GetFacilityDataByFacilityType(FacilityType::PressingMachine);
    EXPECT_FALSE(workFrame->IsCanBuild()) << "the machine has never been built";
    // The prerequisite looks at the state of the facility's current build, which is why the test
    // can set that state directly instead of supplying the machine.
    press->buildItemData->SetState(BuildingState::BuildOver);
    EXPECT_TRUE(workFrame->IsCanBuild());
    press->buildItemData->SetState(BuildingState::Building);  // being upgraded
    EXPECT_FALSE(workFrame->IsCanBuild());
    // StartBuild applies the same condition itself: a refused part returns false and does not
    // enter the queue.
    EXPECT_FALSE(workFrame->StartBuild());
    EXPECT_FALSE(info()->IsInSchedule(workFrame));
}

TEST_F(BuildingInfoTest, GradeRisesWhenTheStructureOfTheCurrentGradeStands) {
    // The first CheckGrade ran when the world was built; grade 0 holds Cloister and WorkRoom.
    EXPECT_EQ(info()->Grade(), 0);
    auto* research = part(BuildingUnlockedItem::ResearchRoom_Frame);
    EXPECT_TRUE(research->IsCanBuild());
    // The part's own IsCanBuild knows nothing of grades; the one in BuildingInfo does, so the two
    // differ for a building of a later grade.
    EXPECT_FALSE(info()->IsCanBuild(research)) << "grade 1 building at grade 0";
    // WorkRoom_Frame needs this machine finished; without this step StartBuild would refuse it
    // further down.
    world()
        ->facilityInfo->GetFacilityDataByFacilityType(FacilityType::PressingMachine)
        ->buildItemData->SetState(BuildingState::BuildOver);
    Complete(part(BuildingUnlockedItem::Cloister_Frame));
    Complete(part(BuildingUnlockedItem::Cloister_Floor));
    Complete(part(BuildingUnlockedItem::Cloister_Wall));
    // Three cloister parts are not enough, since WorkRoom belongs to grade 0 as well and its frame
    // is still missing.
    EXPECT_EQ(info()->Grade(), 0);
    Complete(part(BuildingUnlockedItem::WorkRoom_Frame));
    EXPECT_EQ(info()->Grade(), 1) << "equipment does not hold the grade back";
    // The default of -1 tells a grade that was never saved from a saved grade 0.
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::BuildingInfo::GradeKey(1), -1), 1);
    EXPECT_TRUE(info()->IsCanBuild(research));
    // The useful lists are refreshed before they are read. The four finished structural parts are
    // no longer among the parts, while the research frame has joined them with the new grade.
    info()->RefreshUsefulData();
    EXPECT_EQ(info()->BuildingDataListUseful.size(), 3u);
    EXPECT_EQ(info()->BuildingItemDataListUseful.size(), 3u) << "locker, energy, research frame";
}

TEST_F(BuildingInfoTest, CompletionLeavesTheQueueAndAnnouncesItInOrder) {
    auto* a = part(BuildingUnlockedItem::Cloister_Frame);
    ASSERT_TRUE(a->StartBuild());
    // Queuing the same part twice succeeds but adds no second entry, so the schedule still counts
    // 1.
    ASSERT_TRUE(a->StartBuild()) << "queued again: still true";
    EXPECT_EQ(info()->GetScheduleNum(), 1);
    world()->GetBuildData();
    // The recorder starts after the queuing, so the ScheduleChange sent by StartBuild is not
    // mistaken for the one sent on completion.
    MsgRecorder rec({SendType::ScheduleChange, SendType::RefreshTutorial, SendType::RefreshNextSchedule,
                     SendType::RefreshBuildUI});
    a->BuildItemData->BuildComplete();  // CheckBuildEnd reaches the world, which finishes the part
    const std::vector<SendType> expected = {SendType::ScheduleChange, SendType::RefreshTutorial,
                                            SendType::RefreshNextSchedule, SendType::RefreshBuildUI};
    EXPECT_EQ(rec.Kinds(), expected);
    EXPECT_EQ(info()->GetScheduleNum(), 0);
    // One part of the seven in the small world is complete.
    EXPECT_FLOAT_EQ(info()->GetBuildProgress(), 1.0f / 7.0f);
    EXPECT_FALSE(info()->IsUnlockAll());
}

TEST_F(BuildingInfoTest, StartBuildAnnouncesWithoutChangingTheState) {
    auto* a = part(BuildingUnlockedItem::Cloister_Frame);
    MsgRecorder rec({SendType::ScheduleChange, SendType::ShowBuildUI, SendType::RefreshBuildStateView});
    ASSERT_TRUE(a->StartBuild());
    const std::vector<SendType> expected = {SendType::ScheduleChange, SendType::ShowBuildUI,
                                            SendType::RefreshBuildStateView};
    EXPECT_EQ(rec.Kinds(), expected);
    // Entry 1 is ShowBuildUI, the second message in the expected order, and its first argument is
    // the build item itself.
    EXPECT_EQ(rec.log[1].args.Ptr<BuildItemData>(0), a->BuildItemData.get());
    EXPECT_EQ(a->BuildItemData->State(), BuildingState::Lock);
    // A worker taking it up moves it to Building once.
    rec.Clear();
    EXPECT_EQ(a->GetCanUseBuildItemData(), a->BuildItemData.get());
    // The second call returns the same item but finds it already in Building, so ShowBuildUI is
    // not sent again.
    EXPECT_EQ(a->GetCanUseBuildItemData(), a->BuildItemData.get());
    EXPECT_EQ(rec.Count(SendType::ShowBuildUI), 1);
    EXPECT_EQ(a->BuildItemData->State(), BuildingState::Building);
}

TEST_F(BuildingInfoTest, VisibleStepFollowsDeliveries) {
    auto* a = part(BuildingUnlockedItem::Cloister_Frame);  // 32 units over 4 steps
    a->BuildItemData->GetCurrencyData(EnumCurrencyType::Alloy)->SetBuildCount(10);
    // The cost is 20 Alloy and 12 Chip, so one step takes 8 units. The 10 delivered units show
    // step 1, 6 more make 16 and show step 2, and 100 more stop at the last step, 4.
    EXPECT_EQ(a->GetLevel(), 1);
    EXPECT_EQ(a->GetLevel(6), 2);
    EXPECT_EQ(a->GetLevel(100), 4);
}

TEST_F(BuildingInfoTest, DeveloperCompletionAnnouncesEveryPart) {
    MsgRecorder rec({SendType::RefreshBuildingView, SendType::CheckBuildEnd});
    info()->UnLockFirst();
    ASSERT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[0].args.Enum<BuildingUnlockedItem>(0), BuildingUnlockedItem::Cloister_Frame);
    rec.Clear();
    info()->UnLockAll();
    // UnLockFirst has finished one of the seven parts already, so only the other six are
    // announced.
    EXPECT_EQ(rec.Count(SendType::CheckBuildEnd), 6);
    EXPECT_TRUE(info()->IsUnlockAll());
    EXPECT_FLOAT_EQ(info()->GetBuildProgress(), 1.0f);
}

// Has no SetUp of its own, so the test can write its rows before it calls Start.
class GradeGapTest : public ModelTest {};

TEST_F(GradeGapTest, GradeRisesByOneStepAtATime) {
    // The only building has grade 2, so grades 0 and 1 hold no structure that could keep the grade
    // down.
    tables.Write("buildingdata", kBuildingColumns, {{"1", "Cloister", "1", "None", "Cloister", "2"}});
    tables.Write(
        "buildingitemdata", kPartColumns,
        {{"1", "Cloister_Frame", "1", "1", "Cloister", "Frame", "Normal", "true", "Alloy", "1", "1", "", ""},
         {"2", "Ring_support_Base", "1", "1", "Ring_support", "Other", "Normal", "true", "Alloy", "1", "1",
          "", ""}});
    Start();
    EXPECT_EQ(world()->buildingInfo->Grade(), 1) << "only one step from the construction";
    EXPECT_EQ(world()->buildingInfo->BuildingItemDataList.size(), 1u)
        << "a part without its building is left out";
    EXPECT_TRUE(game.HasLog("has no Ring_support building on map 1"));
    // Each check climbs one grade at most: 0 to 1 during construction, 1 to 2 here, and then it
    // stays, because Cloister_Frame is not built.
    world()->buildingInfo->CheckGrade();
    EXPECT_EQ(world()->buildingInfo->Grade(), 2);
    world()->buildingInfo->CheckGrade();
    EXPECT_EQ(world()->buildingInfo->Grade(), 2) << "the grade-2 structure is not complete";
}

}  // namespace
