// The workers' task search and claims over a small model world, without a scene: what a search chooses,
// what each worker claims when several want the same units, and that every claim is given back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "workers/tasks/WorkerBuildMsg.h"

namespace {

// One part that needs alloy, then alloy plates from the pressing machine (2 alloy make 1 plate).
class WorkerTasks : public ModelTest {
protected:
    void SetUp() override {
        tables.Write("buildingdata", kBuildingColumns, {{"1", "Cloister", "1", "None", "Cloister", "0"}});
        tables.Write("buildingitemdata", kPartColumns,
                     {{"1", "Cloister_Frame", "1", "1", "Cloister", "Frame", "Normal", "true",
                       "Alloy,AlloyPlate", "15,4", "1", "i1", "Frame"}});
        tables.Write("facilitydata", kFacilityColumns,
                     {{"1", "AlloyPoint", "true", "Chip", "10", "6", "None", "0", "Alloy", "1", "5",
                       "AlloyPoint", "Alloy point", "", "2", "None", "None"},
                      {"2", "ChipPoint", "true", "Alloy", "10", "6", "None", "0", "Chip", "1", "5",
                       "ChipPoint", "Chip point", "", "2", "None", "None"},
                      {"3", "PressingMachine", "true", "Alloy", "10", "4", "Alloy", "2", "AlloyPlate", "1",
                       "5", "Pressing", "Pressing machine", "", "2", "None", "None"},
                      {"4", "Portal", "false", "Alloy", "5", "5", "None", "0", "None", "0", "3", "Portal",
                       "Portal", "", "2", "None", "None"}});
        tables.Write("map", kMapColumns, {{"1", "Factory_1_1"}});
        Start();
    }

    FacilityStorageData* Store(EnumCurrencyType t) const { return world()->facilityInfo->GetStorage(t); }
    BuildingItemData* Part() const { return world()->buildingInfo->GetBuildingDataByID(1); }
    BuildCurrencyData* Need(EnumCurrencyType t) const { return Part()->BuildItemData->GetCurrencyData(t); }
    // A worker's task record with a bag of `bag` units.
    WorkerBuildMsg& Worker(int bag = 10) {
        auto cap = std::make_shared<int>(bag);
        workers.push_back(std::make_unique<WorkerBuildMsg>("Worker_" + std::to_string(workers.size() + 10),
                                                           [cap] { return *cap; }));
        return *workers.back();
    }
    // Search, then arrive at the store the search chose and claim there.
    int SearchAndClaim(WorkerBuildMsg& w) {
        w.GetData();
        const bool progress = w.HaveProgressTask();
        if (!progress && !w.HaveBuildTask(BuildType::Building)) return 0;
        EnumCurrencyType mat = progress ? w.ProgressCurrencyType : w.BuildEnumCurrencyType;
        return w.ClaimAtStore(WorkerBuildMsg::StoreOf(mat), progress);
    }

    std::vector<std::unique_ptr<WorkerBuildMsg>> workers;
};

TEST_F(WorkerTasks, TheSearchChoosesTheRequirementAndTheStoreOrProcessing) {
    struct Case {
        const char* what;
        int alloyLeft;  // alloy still to claim on the part
        int alloy, plates;
        EnumCurrencyType material;
        int storageNum;
        bool build, progress;
        int progressNum;
    };
    const Case cases[] = {
        {"raw material in store", 15, 30, 0, EnumCurrencyType::Alloy, 30, true, false, 0},
        {"raw material missing: the worker waits", 15, 0, 0, EnumCurrencyType::Alloy, 0, false, false, 0},
        {"alloy all claimed: on to the plates, which are made", 0, 30, 4, EnumCurrencyType::AlloyPlate, 4,
         true, false, 0},
        {"no plates: carry alloy to the machine, as much as is there", 0, 3, 0, EnumCurrencyType::AlloyPlate,
         0, false, true, 3},
        {"no plates, the bag limits the alloy", 0, 30, 0, EnumCurrencyType::AlloyPlate, 0, false, true, 10},
        {"no plates and no alloy: nothing to do", 0, 0, 0, EnumCurrencyType::AlloyPlate, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_TRUE(Part()->StartBuild());
        Need(EnumCurrencyType::Alloy)->AddTaskCount(15 - c.alloyLeft);
        Store(EnumCurrencyType::Alloy)->SetStorage(c.alloy);
        Store(EnumCurrencyType::AlloyPlate)->SetStorage(c.plates);
        WorkerBuildMsg& w = Worker();
        w.GetData();
        EXPECT_EQ(w.buildingData, Part());
        EXPECT_EQ(w.BuildEnumCurrencyType, c.material);
        EXPECT_EQ(w.storageNum, c.storageNum);
        EXPECT_EQ(w.HaveBuildTask(BuildType::Building), c.build);
        EXPECT_FALSE(w.HaveBuildTask(BuildType::Facility));
        EXPECT_EQ(w.HaveProgressTask(), c.progress);
        EXPECT_EQ(w.progressNum, c.progressNum);
        // A search claims nothing.
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, 0);
        EXPECT_EQ(Need(EnumCurrencyType::Alloy)->TaskCount, 15 - c.alloyLeft);
    }
}

TEST_F(WorkerTasks, NothingQueuedGivesNoTask) {
    Store(EnumCurrencyType::Alloy)->SetStorage(30);
    WorkerBuildMsg& w = Worker();
    w.GetData();
    EXPECT_EQ(w.IBuildData, nullptr);
    EXPECT_FALSE(w.HaveBuildTask(BuildType::Building));
    EXPECT_FALSE(w.HaveProgressTask());
}

// Several workers after the same units: each claims what its bag, the store and the requirement allow,
// in the order they reach the store, and no unit is promised twice.
TEST_F(WorkerTasks, ContendingWorkersSplitTheClaims) {
    struct Case {
        const char* what;
        int need, stock;
        std::vector<int> bags;
        std::vector<int> claims;  // in arrival order
    };
    const Case cases[] = {
        {"15 needed, 30 in store: a full bag, the rest, then nothing", 15, 30, {10, 10, 10}, {10, 5, 0}},
        {"a doubled bag (fly mode) takes up to 20", 25, 30, {20, 20}, {20, 5}},
        {"the store limits", 15, 7, {10, 10}, {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_TRUE(Part()->StartBuild());
        BuildCurrencyData* alloy = Need(EnumCurrencyType::Alloy);
        alloy->CostCount = c.need;
        alloy->SetLeftCount();
        Store(EnumCurrencyType::Alloy)->SetStorage(c.stock);
        // A worker that finds no alloy left goes for the plates instead.
        Store(EnumCurrencyType::AlloyPlate)->SetStorage(4);
        std::vector<int> claims;
        for (int bag : c.bags) {
            WorkerBuildMsg& w = Worker(bag);
            int n = SearchAndClaim(w);
            claims.push_back(w.claimStore == Store(EnumCurrencyType::Alloy) ? n : 0);
        }
        EXPECT_EQ(claims, c.claims);
        const int claimed = std::min(c.need, c.stock);
        EXPECT_EQ(alloy->TaskCount, claimed);
        EXPECT_EQ(alloy->TaskLeftCount, c.need - claimed);
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, claimed);
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->GetStorageNum(), c.stock - claimed);
    }
}

TEST_F(WorkerTasks, AWorkerBeatenToTheStoreClaimsOnlyWhatIsLeft) {
    ASSERT_TRUE(Part()->StartBuild());
    Store(EnumCurrencyType::Alloy)->SetStorage(12);
    WorkerBuildMsg& first = Worker();
    WorkerBuildMsg& second = Worker();
    // Both searched while 12 were free; the first arrives and claims 10.
    first.GetData();
    second.GetData();
    EXPECT_EQ(second.storageNum, 12);
    EXPECT_EQ(first.ClaimAtStore(Store(EnumCurrencyType::Alloy), false), 10);
    EXPECT_EQ(second.ClaimAtStore(Store(EnumCurrencyType::Alloy), false), 2);
    EXPECT_EQ(Store(EnumCurrencyType::Alloy)->GetStorageNum(), 0);
    EXPECT_EQ(Need(EnumCurrencyType::Alloy)->TaskCount, 12);
}

TEST_F(WorkerTasks, ARequirementFilledOnTheWayIsNotClaimedAgain) {
    ASSERT_TRUE(Part()->StartBuild());
    Store(EnumCurrencyType::Alloy)->SetStorage(30);
    Store(EnumCurrencyType::AlloyPlate)->SetStorage(4);
    WorkerBuildMsg& late = Worker();
    late.GetData();
    ASSERT_EQ(late.BuildEnumCurrencyType, EnumCurrencyType::Alloy);
    // Others claimed all the alloy while it walked: at the store the build wants plates now.
    Need(EnumCurrencyType::Alloy)->AddTaskCount(15);
    EXPECT_EQ(late.ClaimAtStore(Store(EnumCurrencyType::Alloy), false), 0);
    EXPECT_EQ(late.claimStore, nullptr);
    EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, 0);
    EXPECT_EQ(Store(EnumCurrencyType::AlloyPlate)->taskNum, 0);
}

// A delivery cut short: units taken and credited stay, everything else claimed is given back.
TEST_F(WorkerTasks, ADeliveryCutShortGivesBackWhatItHeld) {
    ASSERT_TRUE(Part()->StartBuild());
    FacilityStorageData* store = Store(EnumCurrencyType::Alloy);
    BuildCurrencyData* alloy = Need(EnumCurrencyType::Alloy);
    store->SetStorage(30);
    WorkerBuildMsg& w = Worker();
    ASSERT_EQ(SearchAndClaim(w), 10);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(w.CanTakeUnit());
        w.TakeUnit();
    }
    EXPECT_EQ(store->Storage(), 26);
    EXPECT_EQ(store->taskNum, 6);
    EXPECT_EQ(w.claimLeft, 6);
    // Two of the four land; the task ends with two in the bag.
    w.CreditUnit(Part()->BuildItemData.get(), EnumCurrencyType::Alloy, {});
    w.CreditUnit(Part()->BuildItemData.get(), EnumCurrencyType::Alloy, {});
    EXPECT_TRUE(w.ReleaseStoreClaim(false));
    EXPECT_EQ(store->taskNum, 0);
    EXPECT_EQ(w.taskNum, 4);
    EXPECT_EQ(w.ReturnUnits(EnumCurrencyType::Alloy, 2), store);
    w.EndTask();
    EXPECT_EQ(store->Storage(), 28);
    EXPECT_EQ(store->Storage() + alloy->BuildCount(), 30) << "no unit lost";
    EXPECT_EQ(alloy->BuildCount(), 2);
    EXPECT_EQ(alloy->TaskCount, 0);
    EXPECT_EQ(alloy->TaskLeftCount, 13);
    EXPECT_EQ(w.owed, 0);
    EXPECT_FALSE(w.ReleaseStoreClaim(false)) << "a second release gives nothing back twice";
    // The next worker can claim what came back.
    EXPECT_EQ(SearchAndClaim(Worker()), 10);
}

TEST_F(WorkerTasks, AProcessingRunReservesRawMaterialOnlyAndReleasesIt) {
    ASSERT_TRUE(Part()->StartBuild());
    Need(EnumCurrencyType::Alloy)->AddTaskCount(15);
    FacilityStorageData* alloy = Store(EnumCurrencyType::Alloy);
    alloy->SetStorage(6);
    WorkerBuildMsg& w = Worker();
    ASSERT_EQ(SearchAndClaim(w), 6);
    EXPECT_EQ(w.FacilityStorageData, alloy);
    EXPECT_EQ(w.claimStore, alloy);
    EXPECT_EQ(alloy->taskNum, 6);
    EXPECT_EQ(Need(EnumCurrencyType::AlloyPlate)->TaskCount, 0) << "the build waits for the machine";
    w.TakeUnit();
    EXPECT_TRUE(w.ReleaseStoreClaim(true));
    EXPECT_EQ(alloy->taskNum, 0);
    EXPECT_EQ(alloy->Storage(), 5);
    EXPECT_EQ(w.progressNum, 1);
    // Plates made meanwhile: the next worker at the alloy store reserves nothing for processing.
    WorkerBuildMsg& next = Worker();
    next.GetData();
    ASSERT_TRUE(next.HaveProgressTask());
    Store(EnumCurrencyType::AlloyPlate)->SetStorage(2);
    EXPECT_EQ(next.ClaimAtStore(alloy, true), 0);
    EXPECT_EQ(alloy->taskNum, 0);
}

TEST_F(WorkerTasks, AClaimOnACompletedBuildIsNotGivenBackToIt) {
    ASSERT_TRUE(Part()->StartBuild());
    Store(EnumCurrencyType::Alloy)->SetStorage(30);
    Store(EnumCurrencyType::AlloyPlate)->SetStorage(10);
    WorkerBuildMsg& w = Worker();
    ASSERT_EQ(SearchAndClaim(w), 10);
    Part()->BuildItemData->BuildComplete();
    w.ReleaseStoreClaim(false);
    w.EndTask();
    EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, 0);
    EXPECT_EQ(w.owed, 0);
    EXPECT_EQ(w.IBuildData, nullptr);
}

}  // namespace
