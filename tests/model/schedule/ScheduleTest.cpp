// The build queues: slot limits, the extra slots' countdown, and saving and restoring a queue.

#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"
#include "model/ModelTestSupport.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"

namespace {

// Each case drives the part queue of the running world and then checks its counts, messages, ids
// or saved strings. SetUp writes the tables before Start, because the world is built from them.
// The two helpers look the world up again at each call, so they keep working after Restart.
// Pointers fetched before a restart are not used after it; the restart cases ask for the world's
// objects again.
class ScheduleTest : public ModelTest {
protected:
    void SetUp() override {
        WriteSmallWorld(tables);
        Start();
    }
    BuildingInfo* parts() const { return world()->buildingInfo.get(); }
    BuildingItemData* part(int index) const { return parts()->GetBuildingDataByID(index); }
};

// Two limits are checked apart: IsQueueMax compares the entries with the open slots (one, plus one
// for the extra slot), while IsScheduleMax turns true at four entries.
TEST_F(ScheduleTest, OneSlotPlusExtraSlotsAndNeverMoreThanFour) {
    MsgRecorder rec({SendType::ScheduleChange});
    parts()->AddSchedule(part(1));
    EXPECT_TRUE(parts()->IsQueueMax());
    parts()->AddScheduleQueue();
    EXPECT_FALSE(parts()->IsQueueMax());
    parts()->AddSchedule(part(2));
    EXPECT_TRUE(parts()->IsQueueMax());
    parts()->AddSchedule(part(2));  // twice: one entry, still announced
    EXPECT_EQ(parts()->GetScheduleNum(), 2);
    // Three AddSchedule calls give three messages; opening the extra slot in between adds none.
    EXPECT_EQ(rec.Count(SendType::ScheduleChange), 3);
    EXPECT_FALSE(parts()->IsScheduleMax());
    // Only two slots are open here, yet both parts enter the queue: AddSchedule does not itself
    // enforce IsQueueMax, so a caller has to ask first.
    parts()->AddSchedule(part(3));
    parts()->AddSchedule(part(4));
    EXPECT_TRUE(parts()->IsScheduleMax());
    for (int i = 0; i < 5; ++i) parts()->AddScheduleQueue();
    EXPECT_TRUE(parts()->IsScheduleMax()) << "regardless of slots";
    // Ids follow the order of entry: parts 1 to 4 get 0 to 3. The repeated order of part 2 used up
    // no id, so the world's counter stands at 4.
    EXPECT_EQ(part(1)->BuildID, 0);
    EXPECT_EQ(part(4)->BuildID, 3);
    EXPECT_EQ(world()->BuildID, 4);
}

TEST_F(ScheduleTest, SlotCountsDownAndExpiresInTheFrameOfItsLastTick) {
    ScheduleQueueInfo* slot = parts()->AddScheduleQueue();
    int callbacks = 0;
    slot->TimeCallBack = [&] { ++callbacks; };
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(slot->TimeLeft, 299.0f) << "the first second goes in the first frame";
    MsgRecorder rec({SendType::RefreshScheduleUIView});
    int frames = 1;
    // The bound turns a slot that never expires into a failed check, not a hang: 20000 frames are
    // about 333 s, more than the 299 s left. The frame already run above is counted in `frames`.
    while (parts()->GetQueueInfoNum() > 0 && frames < 20000) {
        Frame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(rec.Count(SendType::RefreshScheduleUIView), 1);
    EXPECT_NEAR((frames - 1) / 60.0, 299.0, 0.1) << "about 299 s after its first frame";
    EXPECT_EQ(callbacks, frames) << "called every frame while it runs, the last one included";
    // One more frame after the expiry must not announce it a second time.
    Frame(1.0f / 60.0f);
    EXPECT_EQ(rec.Count(SendType::RefreshScheduleUIView), 1);
}

TEST_F(ScheduleTest, NewestSlotComesFirst) {
    ScheduleQueueInfo* older = parts()->AddScheduleQueue();
    Frame(0.5f);
    ScheduleQueueInfo* newer = parts()->AddScheduleQueue();
    ASSERT_EQ(parts()->GetQueueInfoNum(), 2);
    EXPECT_EQ(parts()->ListScheduleQueueInfo[0].get(), newer);
    EXPECT_EQ(parts()->ListScheduleQueueInfo[1].get(), older);
}

TEST_F(ScheduleTest, QueueAndSlotsSurviveARestart) {
    FacilityInfo* facilities = world()->facilityInfo.get();
    // Setting the counter by hand gives the entries ids 5 and 9. The gap, and part 2 queued before
    // part 1, would expose a restore that renumbers or sorts.
    world()->BuildID = 5;
    parts()->AddSchedule(part(2));
    world()->BuildID = 9;
    parts()->AddSchedule(part(1));
    parts()->AddScheduleQueue()->TimeLeft = 120.0f;
    facilities->AddSchedule(facilities->GetFacilityDataByFacilityType(FacilityType::Portal));  // id 10
    Send::SendMsg(SendType::TrySaveData);
    EXPECT_EQ(LocalSave::GetString(SaveKeys::BuildingInfo::RecordListKey(1), ""), "{\"target\":[2,1]}");
    EXPECT_EQ(LocalSave::GetString(SaveKeys::BuildingInfo::BuildIdKey(1), ""), "{\"target\":[5,9]}");
    EXPECT_EQ(LocalSave::GetString(SaveKeys::BuildingInfo::LeftTimeKey(1), ""), "{\"target\":[120.0]}");

    Restart();
    ASSERT_EQ(parts()->GetScheduleNum(), 2);
    EXPECT_EQ(parts()->ListSchedule[0], part(2));
    EXPECT_EQ(parts()->ListSchedule[0]->BuildID, 5);
    EXPECT_EQ(parts()->ListSchedule[1]->BuildID, 9);
    ASSERT_EQ(world()->facilityInfo->GetScheduleNum(), 1);
    EXPECT_EQ(world()->facilityInfo->ListSchedule[0]->BuildID, 10);
    ASSERT_EQ(parts()->GetQueueInfoNum(), 1);
    EXPECT_FLOAT_EQ(parts()->ListScheduleQueueInfo[0]->TimeLeft, 120.0f);
    // A restored slot also loses its first whole second in its first frame, as a new one does.
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(parts()->ListScheduleQueueInfo[0]->TimeLeft, 119.0f);
    // The facility entry holds the highest restored id, 10, so the next part gets 11 although its
    // own queue only reached 9.
    parts()->AddSchedule(part(3));
    EXPECT_EQ(part(3)->BuildID, 11) << "above every restored id of both queues";
}

TEST_F(ScheduleTest, ItemsThatFinishedAfterTheSaveDoNotComeBack) {
    parts()->AddSchedule(part(1));
    Send::SendMsg(SendType::TrySaveData);
    // Finished, but the game stops before the queue is saved again.
    part(1)->BuildItemData->SetState(BuildingState::BuildOver);
    // The saved lists are made to disagree: row 1 appears twice, row 99 does not exist, and a
    // single id stands against three rows. Loading has to cope with all of it and end with an
    // empty queue.
    LocalSave::SetString(SaveKeys::BuildingInfo::RecordListKey(1), "{\"target\":[1,1,99]}");
    LocalSave::SetString(SaveKeys::BuildingInfo::BuildIdKey(1), "{\"target\":[0]}");
    Restart();
    EXPECT_EQ(parts()->GetScheduleNum(), 0);
    EXPECT_TRUE(game.HasLog("finished after the queue was saved"));
    EXPECT_TRUE(game.HasLog("queued row 99 is not in this world"));
}

TEST_F(ScheduleTest, UnreadableListsLeaveTheRestOfTheWorld) {
    part(1)->BuildItemData->GetCurrencyData(EnumCurrencyType::Alloy)->SetBuildCount(7);
    // Two kinds of damage: text that does not parse at all, and valid JSON with a string where a
    // list belongs.
    LocalSave::SetString(SaveKeys::BuildingInfo::RecordListKey(1), "not json");
    LocalSave::SetString(SaveKeys::FacilityInfo::LeftTimeKey(1), "{\"target\":\"x\"}");
    Restart();
    EXPECT_EQ(parts()->GetScheduleNum(), 0);
    EXPECT_EQ(world()->facilityInfo->GetQueueInfoNum(), 0);
    EXPECT_EQ(part(1)->BuildItemData->GetCurrencyData(EnumCurrencyType::Alloy)->BuildCount(), 7);
    EXPECT_TRUE(part(1)->IsCanBuild()) << "the part can simply be ordered again";
}

}  // namespace
