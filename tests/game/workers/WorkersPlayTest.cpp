// The game plays itself: parts and facilities queued on world 1 are fetched, carried, delivered and
// completed by the workers alone, with every unit accounted for at every step.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/facility/MachineStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "support/TestGame.h"
#include "workers/WorkerMgr.h"

namespace {

FactoryInfo* World() { return FactoryMgr::Instance().curFactoryInfo; }

// Claims on stores and requirements must be exactly what the workers hold; nothing is delivered twice.
std::string CheckLedger() {
    // Both ledgers are rebuilt from the workers on each call: units still promised out of each
    // store, and units still promised to each requirement. They are keyed by address, so the same
    // material in two items stays apart.
    std::map<const FacilityStorageData*, int> claimed;
    std::map<const BuildCurrencyData*, int> owed;
    std::vector<WorkerView*> workers;
    for (auto& w : WorkerMgr::Instance().itemViewList) workers.push_back(w.get());
    // The reward worker is held outside itemViewList. Left out here, any claim it had would show
    // up as a promise nobody holds.
    if (WorkerMgr::Instance().rewardWorker) workers.push_back(WorkerMgr::Instance().rewardWorker.get());
    for (WorkerView* w : workers) {
        // Several workers may claim from one store, so their shares add up: with 2 and 3 units
        // left to fetch, the store must promise exactly 5.
        if (w->workerBuildMsg->claimStore)
            claimed[w->workerBuildMsg->claimStore] += w->workerBuildMsg->claimLeft;
        if (w->workerBuildMsg->owed > 0) owed[w->workerBuildMsg->buildData] += w->workerBuildMsg->owed;
        if (w->workerBagProxy->BagNum < 0) return w->WorkerID + " carries a negative count";
    }
    for (auto& [type, store] : World()->facilityInfo->DicCurrencyData) {
        // Looking up a store that no worker claims inserts 0, so a promise left behind by a
        // finished or dropped trip is caught as well.
        if (store->taskNum != claimed[store])
            return EnumName(type) + " store promises " + std::to_string(store->taskNum) +
                   " but workers hold " + std::to_string(claimed[store]);
        if (store->taskNum > store->Storage()) return EnumName(type) + " store promises more than it holds";
    }
    auto checkItem = [&](BuildItemData* item, const std::string& name) -> std::string {
        for (auto& [m, c] : item->BuildDataDic) {
            // Units on their way count as if they had arrived. With a cost of 5 and 3 delivered, 2
            // more may be promised but not 3.
            if (c->BuildCount() + c->TaskCount > c->CostCount)
                return name + " " + EnumName(m) + ": delivered + promised exceed the cost";
            // The exact match is asked only while the item is in the Building state; in other
            // states only the cost limit above applies.
            if (item->State() == BuildingState::Building && c->TaskCount != owed[c.get()])
                return name + " " + EnumName(m) + ": promised " + std::to_string(c->TaskCount) +
                       " but owed " + std::to_string(owed[c.get()]);
        }
        return {};
    };
    // Only queued items are checked, since a completed one leaves its schedule.
    for (BuildingItemData* p : World()->buildingInfo->ListSchedule)
        if (auto e = checkItem(p->BuildItemData.get(), EnumName(p->RefData->BuildingUnlockedItem));
            !e.empty())
            return e;
    for (FacilityData* f : World()->facilityInfo->ListSchedule)
        if (auto e = checkItem(f->buildItemData.get(), EnumName(f->RefData->FacilityType)); !e.empty())
            return e;
    return {};
}

TEST(WorkersPlay, QueuedPartsAndFacilitiesAreBuiltByTheWorkersAlone) {
    TestGame game(1'800'000'000.0, 1.0f / 30.0f);
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    ASSERT_EQ(WorkerMgr::Instance().GetCanUseViewCount(), 1);

    BuildingInfo* parts = World()->buildingInfo.get();
    FacilityInfo* facilities = World()->facilityInfo.get();
    // Cloister structure (alloy, chips), the pressing machine, then WorkRoom parts that need alloy plates.
    using Item = std::variant<int, FacilityType>;
    // An int is a part id and a FacilityType names a facility. The list is worked strictly from
    // the front, so an entry that cannot start yet holds back all those after it.
    std::vector<Item> order = {1, 2, 3, 4, FacilityType::PressingMachine, FacilityType::Portal, 8, 9};
    std::vector<IBuildData*> queued;
    size_t next = 0;
    int frames = 0;
    // 36000 frames, which is 20 minutes of game time at 30 frames a second. The limit turns a
    // stuck worker into a failure instead of an endless loop.
    const int maxFrames = 30 * 60 * 20;
    // Before the first order the loop over `queued` passes trivially, so the test on `next` is
    // what keeps the run from ending at frame 0.
    auto allOver = [&] {
        for (IBuildData* d : queued)
            if (d->GetBuildItem()->State() != BuildingState::BuildOver) return false;
        return next == order.size();
    };
    while (!allOver() && frames < maxFrames) {
        if (next < order.size()) {
            IBuildData* d = nullptr;
            if (auto* i = std::get_if<int>(&order[next]))
                d = parts->GetBuildingDataByID(*i);
            else
                d = facilities->GetFacilityDataByFacilityType(std::get<FacilityType>(order[next]));
            ASSERT_NE(d, nullptr);
            // The casts rely on `d` having been fetched through the same variant alternative just
            // above: an int gives a BuildingItemData, otherwise a FacilityData.
            bool started = std::get_if<int>(&order[next]) ? static_cast<BuildingItemData*>(d)->StartBuild()
                                                          : static_cast<FacilityData*>(d)->StartBuild();
            // A refused start leaves `next` alone and the same entry is tried again on the next
            // frame. At most one order is placed per frame.
            if (started) {
                queued.push_back(d);
                ++next;
            }
        }
        game.Step(1);
        ++frames;
        // Checking after every single step makes the failure name the first frame on which the
        // books stop balancing.
        std::string e = CheckLedger();
        ASSERT_TRUE(e.empty()) << "frame " << frames << ": " << e;
    }
    // The loop also ends when the frames run out, so the condition is asked again to tell the two
    // endings apart.
    ASSERT_TRUE(allOver()) << "built " << queued.size() << " of " << order.size() << " after " << frames
                           << " frames";
    EXPECT_EQ(WorkerMgr::Instance().GetCanUseViewCount(), 2) << "the portal level-up brings a second worker";
    auto* press = static_cast<MachineStorageData*>(facilities->GetStorage(EnumCurrencyType::AlloyPlate));
    EXPECT_GE(press->Level(), 1);
    // With everything built no trip is left open, so no store may still promise units and no
    // worker may still carry any.
    for (auto& [type, store] : facilities->DicCurrencyData) EXPECT_EQ(store->taskNum, 0) << EnumName(type);
    for (auto& w : WorkerMgr::Instance().itemViewList) EXPECT_EQ(w->CarriedUnits(), 0) << w->WorkerID;
    // Logged errors are printed to help with diagnosis; they do not fail the test.
    for (auto& l : game.Logs())
        if (l.level == engine::LogLevel::Error) std::printf("ERR %s\n", l.text.c_str());
    std::printf("world 1 sequence built in %d frames (%.0f s of game time)\n", frames, frames / 30.0);
}

}  // namespace
