// Worlds: the map cycle, unlocking, the choice of the current build and the move to the next world.

#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"
#include "model/Analytics.h"
#include "model/ModelSaveKeys.h"
#include "model/ModelTestSupport.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"

namespace {

// Starts each test on the small world with analytics events captured as text. The recorder is
// bound from BeforeStart, so it already hears the unlock event sent while the first world is being
// built, and it is bound anew on every Restart.
class FactoryTest : public ModelTest {
protected:
    void SetUp() override {
        WriteSmallWorld(tables);
        // Must come before Start(), which reaches HookEvents through BeforeStart and hands this
        // pointer to the recorder.
        events = std::make_shared<std::vector<std::string>>();
        Start();
    }
    void BeforeStart() override { HookEvents(); }
    // The ad manager's analytics hook, recording each event as "name key=value ...".
    struct Recorder : IAnalytics {
        // Shared with the fixture because Analytics takes ownership of the recorder. The events
        // stay readable after a restart or a new Bind has replaced it.
        std::shared_ptr<std::vector<std::string>> log;
        void Event(const std::string& name, const EventProperties& props) override {
            std::string line = name;
            // Only int32_t properties are expected; std::get throws on any other type held by the
            // variant.
            for (const auto& [k, v] : props) line += " " + k + "=" + std::to_string(std::get<int32_t>(v));
            log->push_back(line);
        }
    };
    void HookEvents() {
        auto recorder = std::make_unique<Recorder>();
        recorder->log = events;
        Analytics::Bind(std::move(recorder));
    }
    // Looks in the current world at the time of the call, so after a move to another world the
    // same index no longer means the same part. Tests that need the old one keep its pointer.
    BuildingItemData* part(int index) const { return world()->buildingInfo->GetBuildingDataByID(index); }
    FacilityData* portal() const {
        return world()->facilityInfo->GetFacilityDataByFacilityType(FacilityType::Portal);
    }
    std::shared_ptr<std::vector<std::string>> events;
};

TEST_F(FactoryTest, WorldsCycleThroughTheMaps) {
    FactoryMgr& mgr = FactoryMgr::Instance();
    std::vector<int> factories;
    // With three maps, world 4 starts over at factory 1 and world 5 takes factory 2.
    for (int w = 1; w <= 5; ++w) factories.push_back(mgr.GetFactoryIDFromWorldID(w));
    EXPECT_EQ(factories, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(mgr.GetFactoryInfoFromID(4)->FactoryID, 1);
    // Asking twice gives the same object, so a world is created once and then kept.
    EXPECT_EQ(mgr.GetFactoryInfoFromID(4), mgr.GetFactoryInfoFromID(4));
    EXPECT_EQ(mgr.GetFactoryInfoFromID(2)->buildingInfo->BuildingItemDataList.size(), 1u);
    EXPECT_TRUE(mgr.GetFactoryInfoFromID(3)->buildingInfo->IsUnlockAll()) << "a map without buildings";
}

TEST_F(FactoryTest, WithoutMapRowsTheFactoryIsTheWorld) {
    // With no rows there is no cycle to map onto, and world 7 is simply factory 7. The restart is
    // needed for the changed table to be read.
    tables.WriteRaw("map", "");
    Restart();
    EXPECT_EQ(FactoryMgr::Instance().GetFactoryIDFromWorldID(7), 7);
}

TEST_F(FactoryTest, FreshStartIsWorldOneUnlockedOnce) {
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 1);
    EXPECT_EQ(world()->WorldID, 1);
    EXPECT_TRUE(world()->IsUnlock());
    EXPECT_EQ(*events, (std::vector<std::string>{"UnlockWorld WorldID=1"}));
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::FactoryInfo::UnlockKey(1), 0), 1);
    EXPECT_EQ(world()->buildingInfo->GetScheduleNum() + world()->facilityInfo->GetScheduleNum(), 0);
    events->clear();
    Restart();
    // The unlock flag was saved on the first start, so the second start finds the world unlocked
    // and sends no event.
    EXPECT_TRUE(events->empty());
}

TEST_F(FactoryTest, OldestQueuedItemIsCurrentFacilitiesWinTies) {
    // The counter is set by hand to turn the order round: the part is queued first but gets id 3,
    // the portal is queued second and gets id 2. The lower id is the older one and wins.
    world()->BuildID = 3;
    world()->buildingInfo->AddSchedule(part(1));
    world()->BuildID = 2;
    ASSERT_TRUE(portal()->StartBuild());
    MsgRecorder rec({SendType::RefreshBuildUI});
    // GetBuildData does more than look up: when its choice changes it sends RefreshBuildUI with
    // the chosen item as the first argument.
    EXPECT_EQ(world()->GetBuildData(), portal());
    EXPECT_EQ(rec.Count(SendType::RefreshBuildUI), 1);
    EXPECT_EQ(rec.log[0].args.Ptr<IBuildData>(0), portal());
    rec.Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(world()->GetBuildData(), portal());
    EXPECT_EQ(rec.log.size(), 0u) << "unchanged queues: nothing sent";

    // 100 units are more than the portal needs of any material. Completing it then takes it out of
    // the queue and leaves the part as the only candidate.
    for (EnumCurrencyType t : portal()->buildItemData->BuildCurrencyTypeList)
        portal()->buildItemData->AddCurrency(t, 100, {});
    portal()->buildItemData->BuildComplete();
    rec.Clear();
    // Being queued does not start a part. It stays in Lock until GetBuildData picks it, which
    // moves it to Building and announces it once.
    EXPECT_EQ(part(1)->BuildItemData->State(), BuildingState::Lock);
    EXPECT_EQ(world()->GetBuildData(), part(1));
    EXPECT_EQ(part(1)->BuildItemData->State(), BuildingState::Building);
    EXPECT_EQ(rec.Count(SendType::RefreshBuildUI), 1);
    world()->GetBuildData();
    EXPECT_EQ(rec.Count(SendType::RefreshBuildUI), 1);

    // Equal ids: the facility is taken.
    world()->facilityInfo->AddSchedule(portal());
    // The id is overwritten after queueing, because AddSchedule gives the item a number from the
    // world's counter.
    portal()->BuildID = part(1)->BuildID;
    EXPECT_EQ(world()->GetBuildData(), portal());
}

TEST_F(FactoryTest, WaitingBuildKeepsItsStateAcrossARestart) {
    ASSERT_TRUE(part(1)->StartBuild());
    world()->GetBuildData();
    // Delivering more than the Frame needs of each material fills it, and the last delivery moves
    // it to WaitBuildOver.
    for (EnumCurrencyType t : part(1)->EnumCurrencyTypes) part(1)->BuildItemData->AddCurrency(t, 100, {});
    ASSERT_EQ(part(1)->BuildItemData->State(), BuildingState::WaitBuildOver);
    Restart();
    MsgRecorder rec({SendType::RefreshBuildUI});
    EXPECT_EQ(world()->GetBuildData(), part(1));
    EXPECT_EQ(part(1)->BuildItemData->State(), BuildingState::WaitBuildOver);
    // An item restored in its waiting state is picked again without a message, unlike one that is
    // newly chosen.
    EXPECT_EQ(rec.log.size(), 0u);
    EXPECT_FLOAT_EQ(part(1)->BuildItemData->curBuildTime, 0.0f) << "the wait begins again";
}

TEST_F(FactoryTest, RestoredIdsMoveTheCounterOn) {
    world()->BuildID = 4;
    world()->buildingInfo->AddSchedule(part(1));
    world()->BuildID = 7;
    world()->buildingInfo->AddSchedule(part(2));
    Send::SendMsg(SendType::TrySaveData);
    Restart();
    // The counter resumes one past the highest restored id: 4 and 7 give 8. Otherwise a new order
    // could get an id lower than a queued one and be built ahead of it.
    EXPECT_EQ(world()->BuildID, 8);
    world()->buildingInfo->AddSchedule(part(3));
    EXPECT_EQ(part(3)->BuildID, 8);
}

TEST_F(FactoryTest, MovingOnStoresTheIdsAndUnlocksTheNextWorld) {
    FactoryInfo* first = world();
    FactoryInfo* next = FactoryMgr::Instance().MoveToNextWorld();
    EXPECT_EQ(world(), next);
    EXPECT_EQ(next->WorldID, 2);
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::FactoryMgr::CUR_WORLD_ID_KEY, 0), 2);
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::FactoryMgr::CURRENT_FACTORY_ID_KEY, 0), 2);
    EXPECT_EQ(events->back(), "UnlockWorld WorldID=2");
    // Moving on does not destroy the previous world, so pointers to it and to its parts remain
    // valid.
    EXPECT_EQ(FactoryMgr::Instance().factoryDic.at(1).get(), first) << "the old world stays";
    Restart();
    EXPECT_EQ(world()->WorldID, 2);
    EXPECT_EQ(world()->FactoryID, 2);
}

TEST_F(FactoryTest, UnlockEventsAreLoggedWithoutTheAdManagerWhichIsMissedOnce) {
    // Removes the recorder the fixture bound, so both moves below run without a hook. Each unlock
    // must still be logged, while the missing hook is reported once for the two of them.
    Analytics::Bind(nullptr);
    engine::Log::SetLevel(engine::LogLevel::Debug);
    FactoryMgr::Instance().MoveToNextWorld();
    FactoryMgr::Instance().MoveToNextWorld();
    engine::Log::SetLevel(engine::LogLevel::Info);
    EXPECT_TRUE(game.HasLog("Event UnlockWorld WorldID=2"));
    EXPECT_TRUE(game.HasLog("Event UnlockWorld WorldID=3"));
    EXPECT_EQ(game.CountLog("The analytics hook is not bound"), 1);
}

TEST_F(FactoryTest, OrdersGoToTheWorldOfThePartOrFacility) {
    FactoryInfo* first = world();
    // Both pointers are taken before the move, since part() and portal() would afterwards look in
    // world 2.
    BuildingItemData* frame = part(1);
    FacilityData* gate = portal();
    FactoryInfo* second = FactoryMgr::Instance().MoveToNextWorld();
    // The orders are placed while world 2 is current, yet they must land in the queues of world 1,
    // which owns the items.
    ASSERT_TRUE(frame->StartBuild());
    ASSERT_TRUE(gate->StartBuild());
    EXPECT_EQ(first->buildingInfo->GetScheduleNum(), 1);
    EXPECT_EQ(first->facilityInfo->GetScheduleNum(), 1);
    EXPECT_EQ(second->buildingInfo->GetScheduleNum(), 0);
    EXPECT_EQ(second->facilityInfo->GetScheduleNum(), 0);
    EXPECT_EQ(second->GetBuildData(), nullptr) << "world 2 builds nothing of world 1";
    EXPECT_EQ(first->GetBuildData(), frame);

    // A completion leaves the queue of the item's own world.
    frame->BuildItemData->BuildComplete();
    EXPECT_EQ(first->buildingInfo->GetScheduleNum(), 0);
    EXPECT_TRUE(frame->IsMax());
    gate->buildItemData->BuildComplete();
    EXPECT_EQ(first->facilityInfo->GetScheduleNum(), 0);
    EXPECT_EQ(gate->Level(), 1);
}

TEST_F(FactoryTest, AnItemWithNothingToDeliverWaitsAndCompletes) {
    // An amount of 0 needs no worker, so no delivery would ever start its wait.
    tables.Write("buildingitemdata", kPartColumns,
                 {{"1", "Cloister_Frame", "1", "1", "Cloister", "Frame", "Normal", "true", "Alloy", "0", "1",
                   "i1", "Frame"}});
    Restart();
    ASSERT_TRUE(part(1)->StartBuild());
    EXPECT_EQ(world()->GetBuildData(), part(1));
    // GetBuildData itself starts the wait here, as soon as it finds that nothing is owed.
    EXPECT_EQ(part(1)->BuildItemData->State(), BuildingState::WaitBuildOver);
    // At most 30 frames of 0.05 s, so the item has 1.5 s to complete; the loop stops earlier once
    // it has.
    for (int i = 0; i < 30 && !part(1)->IsMax(); ++i) Frame(0.05f);
    EXPECT_TRUE(part(1)->IsMax());
    EXPECT_EQ(world()->buildingInfo->GetScheduleNum(), 0);
}

TEST_F(FactoryTest, OnlyTheCurrentWorldRuns) {
    // World 4 uses the map of factory 1 but is a world of its own, and it is not the current one.
    FactoryInfo* other = FactoryMgr::Instance().GetFactoryInfoFromID(4);
    BuildingItemData* p = other->buildingInfo->GetBuildingDataByID(1);
    p->BuildItemData->SetState(BuildingState::WaitBuildOver);
    // 200 frames of 0.05 s make 10 s, far longer than the 1.5 s allowed for a wait in the test
    // above. The state stays as it was because frames reach the current world only.
    for (int i = 0; i < 200; ++i) Frame(0.05f);
    EXPECT_EQ(p->BuildItemData->State(), BuildingState::WaitBuildOver);
}

}  // namespace
