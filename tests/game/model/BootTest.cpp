// The model inside the real game: start-up loads the shipped tables and the current world, the frame
// loop drives it, and quitting and starting again keeps the queues.

#include <gtest/gtest.h>

#include "model/ModelLayer.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "support/TestGame.h"

namespace {

// Boots the whole game for each test and checks the model through the live singletons. SetUp
// registers the model layer and steps until play is ready, so each test body starts with a loaded
// world. The tests then build parts and facilities, let frames run or restart the game, and read
// the result back through world() and part(), which look the objects up afresh on each call.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.SetWiring([] { RegisterModelLayer(); });
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
    }
    FactoryInfo* world() const { return FactoryMgr::Instance().curFactoryInfo; }
    BuildingItemData* part(int index) const { return world()->buildingInfo->GetBuildingDataByID(index); }

    TestGame game;
};

TEST_F(BootTest, StartUpLoadsTheTablesAndTheFirstWorld) {
    EXPECT_FALSE(RefBuildingItemData::cacheMap.empty());
    ASSERT_NE(world(), nullptr);
    EXPECT_EQ(world()->WorldID, 1);
    EXPECT_EQ(world()->FactoryID, 1);
    EXPECT_EQ(game.CountLog("Event UnlockWorld WorldID=1"), 1);
    EXPECT_TRUE(game.HasLog("LoadTable:<map> end !!! cnt:3"));
    // Drops the first start's lines, so the count below covers the restart alone.
    game.ClearLogs();
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(game.CountLog("Event UnlockWorld"), 0) << "a second start reports nothing";
}

TEST_F(BootTest, FrameLoopRunsTheFinishingWait) {
    BuildingItemData* frame = part(1);
    ASSERT_TRUE(frame->StartBuild());
    ASSERT_EQ(world()->GetBuildData(), frame);
    // Paying the full CostCount of each material is what moves the part from building to its
    // finishing wait.
    for (EnumCurrencyType m : frame->EnumCurrencyTypes)
        frame->BuildItemData->AddCurrency(m, frame->BuildItemData->GetCurrencyData(m)->CostCount, {});
    ASSERT_EQ(frame->BuildItemData->State(), BuildingState::WaitBuildOver);
    // Half a second beyond buildTime, so frame rounding cannot leave the wait unfinished.
    game.StepSeconds(frame->BuildItemData->buildTime + 0.5);
    EXPECT_EQ(frame->BuildItemData->State(), BuildingState::BuildOver);
    EXPECT_EQ(world()->buildingInfo->GetScheduleNum(), 0);
}

TEST_F(BootTest, QueuesSurviveQuittingAndStartingAgain) {
    FacilityInfo* facilities = world()->facilityInfo.get();
    for (int index : {1, 2, 3, 4}) part(index)->BuildAll();  // the Cloister's structure stands
    FacilityData* portal = facilities->GetFacilityDataByFacilityType(FacilityType::Portal);
    ASSERT_TRUE(part(5)->StartBuild());
    ASSERT_TRUE(portal->StartBuild());
    world()->buildingInfo->AddScheduleQueue()->TimeLeft = 120.0f;
    // Plain copies of the ids, because pointers taken before the restart must not be used after
    // it.
    const int partId = part(5)->BuildID, portalId = portal->BuildID;
    game.Step(1);  // the slot loses its first second

    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntilReady());
    ASSERT_EQ(world()->buildingInfo->GetScheduleNum(), 1);
    // Compares addresses: the restored queue must hold the world's own part, not a copy of it.
    EXPECT_EQ(world()->buildingInfo->ListSchedule[0], part(5));
    EXPECT_EQ(part(5)->BuildID, partId);
    ASSERT_EQ(world()->facilityInfo->GetScheduleNum(), 1);
    EXPECT_EQ(world()->facilityInfo->ListSchedule[0]->BuildID, portalId);
    EXPECT_EQ(world()->facilityInfo->ListSchedule[0]->buildItemData->State(), BuildingState::Building);
    ASSERT_EQ(world()->buildingInfo->GetQueueInfoNum(), 1);
    EXPECT_LE(world()->buildingInfo->ListScheduleQueueInfo[0]->TimeLeft, 119.0f);
    // The lower bound leaves up to 19 seconds for time that passes around the restart.
    EXPECT_GE(world()->buildingInfo->ListScheduleQueueInfo[0]->TimeLeft, 100.0f);
    // The world's counter must resume past both restored ids: with 5 and 6 in use it stands at 7.
    EXPECT_EQ(world()->BuildID, std::max(partId, portalId) + 1);
}

}  // namespace
