// Workers in the real game on world 1: what they choose, what they claim and what happens to claimed and
// carried units when the situation changes under them.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Scene.h"
#include "framework/msg/Send.h"
#include "framework/util/ObjectPool.h"
#include "framework/window/WindowMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "support/TestGame.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerReveal.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryViewMgr.h"

namespace {

// Tests set the stock, start a part and step the game, then compare three sets of numbers that
// must agree: units promised to a requirement (TaskCount), units promised out of a store (taskNum)
// and units in the store, in hands or built. The members are public because tables of cases call
// back into the fixture through a plain reference, and some tests restart the game by calling
// TearDown and SetUp themselves.
class WorkerSituations : public ::testing::Test {
public:
    void SetUp() override {
        game = std::make_unique<TestGame>(1'800'000'000.0, 1.0f / 30.0f);
        ASSERT_TRUE(game->Boot());
        ASSERT_TRUE(game->StepUntilReady());
        game->Step(2);
        // Lifts stay still so that the stock is what each case sets.
        for (FacilityType t : {FacilityType::AlloyPoint, FacilityType::ChipPoint})
            Store(t == FacilityType::AlloyPoint ? EnumCurrencyType::Alloy : EnumCurrencyType::Chip)->maxNum =
                0;
    }
    void TearDown() override { game.reset(); }

    FactoryInfo* World() const { return FactoryMgr::Instance().curFactoryInfo; }
    FacilityStorageData* Store(EnumCurrencyType t) const { return World()->facilityInfo->GetStorage(t); }
    BuildingItemData* Part(int index) const { return World()->buildingInfo->GetBuildingDataByID(index); }
    WorkerMgr& Mgr() const { return WorkerMgr::Instance(); }
    WorkerView& Worker(size_t i) const { return *Mgr().itemViewList.at(i); }
    // Adds workers until n are usable and takes none away, so a larger crew stays as it is. The
    // count covers usable workers, while the place comes from the whole list: with one worker in
    // the list the next stands at x = -1.5, the one after at -1.0.
    void Crew(int n) const {
        while (Mgr().GetCanUseViewCount() < n) {
            float x = 0.5f * static_cast<float>(Mgr().itemViewList.size()) - 2.0f;
            Mgr().CreateWorker("Astronaut_1", {x, 0.0f, -2.4f}, false);
        }
    }
    // Sets the model first and then refreshes the lift's view, if there is one, so that the racks
    // show the same number.
    void Stock(EnumCurrencyType t, int n) const {
        Store(t)->SetStorage(n);
        if (FacilityView* v =
                FactoryViewMgr::Instance().currentFactoryView->facilityViewCtrl->GetViewFromEnumCurrencyState(
                    t))
            v->RefreshView();
    }
    // Steps until `done` or `seconds` of game time; true when done.
    bool RunUntil(const std::function<bool()>& done, double seconds) const {
        // 30 frames make one second at the step length given in SetUp; changing one means changing
        // the other.
        for (int f = 0; f < static_cast<int>(seconds * 30.0); ++f) {
            if (done()) return true;
            game->Step(1);
        }
        return done();
    }
    static BuildCurrencyData* Need(BuildingItemData* p, EnumCurrencyType t) {
        return p->BuildItemData->GetCurrencyData(t);
    }

    std::unique_ptr<TestGame> game;
};

// The worker's search is called directly on its message object, so the result depends only on the
// model and not on where the worker stands.
TEST_F(WorkerSituations, SearchTakesTheFirstOpenRequirementAndItsStore) {
    Stock(EnumCurrencyType::Alloy, 30);
    Stock(EnumCurrencyType::Chip, 30);
    // The first two parts are completed so that part 3 is the one to start and the only open
    // build.
    for (int i : {1, 2}) Part(i)->BuildAll();
    ASSERT_TRUE(Part(3)->StartBuild());  // the walls: alloy, then chips
    WorkerView::WorkerBuildMsg& msg = *Worker(0).workerBuildMsg;
    msg.GetData();
    EXPECT_EQ(msg.buildingData, Part(3));
    EXPECT_EQ(msg.BuildEnumCurrencyType, EnumCurrencyType::Alloy);
    EXPECT_EQ(msg.storageNum, 30);
    EXPECT_TRUE(msg.HaveBuildTask(BuildType::Building));
    EXPECT_FALSE(msg.HaveProgressTask());
    // Once every alloy unit is promised, the next search moves on to the chips.
    Need(Part(3), EnumCurrencyType::Alloy)->AddTaskCount(Need(Part(3), EnumCurrencyType::Alloy)->CostCount);
    // The alloy is promised but not delivered, so this search shows that promises alone close a
    // requirement to further workers.
    msg.GetData();
    EXPECT_EQ(msg.BuildEnumCurrencyType, EnumCurrencyType::Chip);
}

// Claims split between workers: each takes what its bag, the store and the requirement allow, and no unit
// is promised twice.
TEST_F(WorkerSituations, ClaimsSplitByBagStoreAndRequirement) {
    struct Case {
        const char* what;
        int need, stock, workers;
        bool fly;
        std::vector<int> claims;  // sorted, of the workers that claimed
    };
    // The normal bag holds 10 and the fly bag 20. Needing 15 gives claims of 10 and 5, and the
    // third worker gets none. Needing 25 in fly mode gives 20 and 5. With 7 in store for a need of
    // 15, one worker claims all 7 and the other finds nothing left to promise.
    const Case cases[] = {
        {"15 needed, 30 in store: a full bag and the rest", 15, 30, 3, false, {5, 10}},
        {"fly mode doubles the bag", 25, 30, 2, true, {5, 20}},
        {"the store limits", 15, 7, 2, false, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once for this test; each case throws that game away and
        // boots a new one, so stock, crew and claims start afresh.
        TearDown();
        SetUp();
        // The mode is set in every case, also to false, so that it does not depend on what the
        // case before left in the static flag.
        Mgr().UseFly(c.fly);
        Crew(c.workers);
        Stock(EnumCurrencyType::Alloy, c.stock);
        BuildCurrencyData* alloy = Need(Part(1), EnumCurrencyType::Alloy);
        // The cost is changed before the build starts, so no worker can claim against the old
        // amount.
        alloy->CostCount = c.need;
        alloy->SetLeftCount();
        ASSERT_TRUE(Part(1)->StartBuild());
        std::vector<int> claims;
        ASSERT_TRUE(RunUntil(
            [&] {
                // This runs once per frame, so the list is emptied first. Only workers with
                // something still owed are listed, which means the expected claims must all be
                // open in the same frame.
                claims.clear();
                for (auto& w : Mgr().itemViewList)
                    if (w->workerBuildMsg->owed > 0) claims.push_back(w->workerBuildMsg->taskNum);
                // Which worker takes which share does not matter, so the claims are compared in
                // rising order.
                std::sort(claims.begin(), claims.end());
                return claims == c.claims;
            },
            20.0))
            << "claims " << ::testing::PrintToString(claims);
        // Promised and built units together make up the smaller of need and stock: 15, 25 and 7 in
        // the three cases. A unit promised twice would push the sum above that.
        EXPECT_EQ(alloy->TaskCount + alloy->BuildCount(), std::min(c.need, c.stock));
        // A store must not promise more than it holds, or a worker would come for a unit that is
        // not there.
        EXPECT_LE(Store(EnumCurrencyType::Alloy)->taskNum, Store(EnumCurrencyType::Alloy)->Storage());
        // The whole claim arrives.
        ASSERT_TRUE(RunUntil([&] { return alloy->BuildCount() == std::min(c.need, c.stock); }, 60.0));
        EXPECT_EQ(alloy->TaskCount, 0);
        // What remains is the stock less the delivered units: 15, 5 and 0.
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->Storage(), c.stock - std::min(c.need, c.stock));
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, 0);
        if (c.fly) {
            EXPECT_EQ(Worker(0).workerBagProxy->GetBagNumMax(), 20);
            EXPECT_NEAR(Worker(0).workerBagProxy->GetBagPos(EnumCurrencyType::Alloy, 1).x, -0.14f, 1e-6f);
        }
    }
}

// The tip tells two kinds of waiting apart: Sleep when no build is queued, NeedMat when one is but
// its store is empty. In both the worker stays idle.
TEST_F(WorkerSituations, AnEmptyStoreKeepsTheWorkerWaitingWithATipUntilStockArrives) {
    Stock(EnumCurrencyType::Alloy, 0);
    EXPECT_TRUE(
        RunUntil([&] { return Worker(0).workerTip->workerTipCdt == WorkerView::WorkerTipCdt::Sleep; }, 5.0))
        << "nothing queued: the worker sleeps";
    ASSERT_TRUE(Part(1)->StartBuild());
    EXPECT_TRUE(RunUntil(
        [&] { return Worker(0).workerTip->workerTipCdt == WorkerView::WorkerTipCdt::NeedMat; }, 5.0));
    // Three more seconds give the worker time to search again; it must still promise nothing
    // against an empty store.
    game->StepSeconds(3.0);
    EXPECT_EQ(Worker(0).TopState(), WorkerState::Idle);
    EXPECT_EQ(Need(Part(1), EnumCurrencyType::Alloy)->TaskCount, 0);
    Stock(EnumCurrencyType::Alloy, 20);
    // No message is sent about the new stock. The worker finds it by itself while waiting and
    // drops its tip when it takes the task.
    EXPECT_TRUE(RunUntil([&] { return Worker(0).TopState() == WorkerState::BuildingTask; }, 3.0));
    EXPECT_EQ(Worker(0).workerTip->workerTipCdt, WorkerView::WorkerTipCdt::None);
}

// Whatever ends a task early, nothing claimed stays claimed and nothing carried is lost.
TEST_F(WorkerSituations, ATaskCutShortGivesBackItsClaimsAndUnits) {
    struct Case {
        const char* what;
        std::function<void(WorkerSituations&)> cut;
    };
    const Case cases[] = {
        {"the build is completed by other means mid-delivery",
         [](WorkerSituations& t) { t.Part(1)->BuildItemData->BuildComplete(); }},
        {"the world's workers are recycled mid-task (world change)",
         [](WorkerSituations& t) { t.Mgr().Recycle(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Stock(EnumCurrencyType::Alloy, 30);
        ASSERT_TRUE(Part(1)->StartBuild());
        BuildCurrencyData* alloy = Need(Part(1), EnumCurrencyType::Alloy);
        WorkerView& w = Worker(0);
        // Carrying, with some units still at the store.
        ASSERT_TRUE(RunUntil([&] { return w.workerBagProxy->BagNum >= 3; }, 20.0));
        const int bag = w.workerBagProxy->BagNum;
        const int storeBefore = Store(EnumCurrencyType::Alloy)->Storage();
        c.cut(*this);
        game->Step(2);
        EXPECT_EQ(w.TopState(), WorkerState::Idle);
        EXPECT_EQ(w.CarriedUnits(), 0);
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, 0);
        // The bag's units (and those flying into it) went back to the store.
        EXPECT_GE(Store(EnumCurrencyType::Alloy)->Storage(), storeBefore + bag);
        if (Part(1)->BuildItemData->State() == BuildingState::Building) {
            EXPECT_EQ(Store(EnumCurrencyType::Alloy)->Storage() + alloy->BuildCount(), 30) << "no unit lost";
        }
        if (Part(1)->BuildItemData->State() == BuildingState::Building) {
            EXPECT_EQ(alloy->TaskCount, 0);
        }
    }
}

TEST_F(WorkerSituations, SpeedFactorDoublesAgentSpeedAndShowsTheTrail) {
    WorkerView& w = Worker(0);
    float base = w.astarProxy->AI->maxSpeed;
    // The speed is read at a rate of 1 and serves as the base for both later checks.
    Mgr().MoveSpeedRate = 2.0f;
    // Changing the rate is not enough; workers take it over when this message is sent, so the two
    // belong together.
    Send::SendMsg(SendType::WorkerRefreshSpeed);
    EXPECT_FLOAT_EQ(w.astarProxy->AI->maxSpeed, 2.0f * base);
    EXPECT_TRUE(w.peopleViewProxy->transTrail->gameObject().activeSelf());
    Mgr().MoveSpeedRate = 1.0f;
    Send::SendMsg(SendType::WorkerRefreshSpeed);
    EXPECT_FLOAT_EQ(w.astarProxy->AI->maxSpeed, base);
    EXPECT_FALSE(w.peopleViewProxy->transTrail->gameObject().activeSelf());
}

TEST_F(WorkerSituations, APortalLevelUpBringsAWorkerOutOfThePortalAfterTheReveal) {
    // The reveal window, held open until the test closes it.
    struct HeldReveal : IWorkerReveal {
        std::function<void()>* held;
        void RevealWorker(std::function<void()> walkOut) override { *held = std::move(walkOut); }
    };
    std::function<void()> reveal;
    auto window = std::make_unique<HeldReveal>();
    window->held = &reveal;
    WorkerReveal::Bind(std::move(window));
    for (int i : {1, 2, 3, 4}) Part(i)->BuildAll();
    FacilityData* portal = World()->facilityInfo->GetFacilityDataByFacilityType(FacilityType::Portal);
    portal->BuildAll();
    Send::SendMsg(SendType::RefreshFacilityView, {MsgArg(FacilityType::Portal)});
    game->Step(3);
    ASSERT_EQ(Mgr().GetCanUseViewCount(), 2);
    WorkerView& w = Worker(1);
    ASSERT_TRUE(reveal);
    game->Step(60);
    EXPECT_EQ(w.TopState(), WorkerState::Portal) << "waits in the portal until the reveal is closed";
    EXPECT_NEAR(w.transform->localScale().x, 0.1f, 1e-5f);
    reveal();
    EXPECT_TRUE(RunUntil([&] { return w.TopState() == WorkerState::Idle; }, 5.0));
    EXPECT_NEAR(w.transform->localScale().x, 1.0f, 1e-5f);
    // A world whose portal is lower reuses the first hidden worker next time.
    Mgr().Recycle();
    EXPECT_EQ(Mgr().GetCanUseViewCount(), 0);
    Mgr().ReSet();
    EXPECT_EQ(Mgr().GetCanUseViewCount(), 2);
    EXPECT_EQ(Mgr().itemViewList.size(), 2u);
}

// The same through the game's own reveal window: the worker walks out once the player closes it.
TEST_F(WorkerSituations, APortalLevelUpOpensTheRevealWindowWhoseCloseSendsTheWorkerOut) {
    // Here openRevealWindow is left as the game sets it, so the real window and its close button
    // take the place of the callback held in the test above.
    for (int i : {1, 2, 3, 4}) Part(i)->BuildAll();
    World()->facilityInfo->GetFacilityDataByFacilityType(FacilityType::Portal)->BuildAll();
    Send::SendMsg(SendType::RefreshFacilityView, {MsgArg(FacilityType::Portal)});
    game->StepSeconds(0.5);
    ASSERT_EQ(Mgr().GetCanUseViewCount(), 2);
    WorkerView& w = Worker(1);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("RevealWindow"));
    game->StepSeconds(1.0);
    // Checked with the window still open, so that the way out below can only follow from the
    // close.
    EXPECT_EQ(w.TopState(), WorkerState::Portal);
    ASSERT_TRUE(game->TapUI("UIRoot/ModalPanel/Win_RevealWindow/Root/btnClose"));
    EXPECT_TRUE(RunUntil([&] { return w.TopState() == WorkerState::Idle; }, 5.0));
}

}  // namespace

namespace {

// Bad data never crashes a worker nor loses a unit: it is logged once and the worker waits.
TEST_F(WorkerSituations, BadDataIsLoggedOnceAndTheWorkerWaits) {
    // A figure without its hand, collider and backpack.
    engine::GameObject* bare = ObjectPool::Instance().Get(std::string("Worker"), "Astronaut_1", false);
    for (const char* child : {"PeopleCol", "Figure/Body/Hand", "Figure/Body/Backpack"})
        if (engine::Transform* t = bare->transform().Find(child))
            engine::Scene::Current().DestroyImmediate(&t->gameObject());
    game->Step(1);
    auto worker = std::make_unique<WorkerView>(bare, engine::Vec3(1, 0, 0), 99);
    worker->SetData();
    EXPECT_TRUE(game->HasLog("has no hand anchor"));
    EXPECT_TRUE(game->HasLog("has no child PeopleCol"));

    // A requirement of alloy plates (bad tables) while no pressing machine stands: the worker carries raw
    // alloy towards processing or waits; nothing is lost either way.
    Stock(EnumCurrencyType::Alloy, 20);
    ASSERT_TRUE(Part(1)->StartBuild());
    Need(Part(1), EnumCurrencyType::Alloy)->CurrencyType = EnumCurrencyType::AlloyPlate;
    for (int f = 0; f < 30 * 20; ++f) {
        game->Step(1);
        worker->Update();
        FacilityStorageData* alloy = Store(EnumCurrencyType::Alloy);
        ASSERT_LE(alloy->taskNum, alloy->Storage());
        ASSERT_GE(alloy->Storage(), 0);
    }
    worker->ClearData();
    EXPECT_EQ(Store(EnumCurrencyType::Alloy)->taskNum, 0);
    for (const auto& l : game->Logs())
        if (l.level == engine::LogLevel::Error) {
            EXPECT_LE(game->CountLog(l.text), 1) << l.text;
        }
}

}  // namespace

namespace {

// The world change as the world views perform it: the old world's workers give everything back, the new
// world gets its own count of workers.
TEST_F(WorkerSituations, AWorldChangeMidTaskLeavesNoClaimBehind) {
    Crew(2);
    Stock(EnumCurrencyType::Alloy, 30);
    ASSERT_TRUE(Part(1)->StartBuild());
    // World() returns the new world after the change, so the old one is kept here to check its
    // books afterwards.
    FactoryInfo* first = World();
    // The units of both workers are counted together, as either may be the one carrying when the
    // world changes.
    ASSERT_TRUE(RunUntil([&] { return Worker(0).CarriedUnits() + Worker(1).CarriedUnits() >= 2; }, 20.0));
    Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    ASSERT_NE(World(), first);
    EXPECT_EQ(Mgr().GetCanUseViewCount(), 1) << "world 2's portal is at level 0";
    EXPECT_EQ(Mgr().itemViewList.size(), 2u) << "the surplus worker stays hidden in the list";
    // The old world's store and build are looked at, since that is where the claims were made and
    // where the carried units have to return.
    FacilityStorageData* alloy = first->facilityInfo->GetStorage(EnumCurrencyType::Alloy);
    EXPECT_EQ(alloy->taskNum, 0);
    BuildItemData* item = first->buildingInfo->GetBuildingDataByID(1)->BuildItemData.get();
    EXPECT_EQ(item->GetCurrencyData(EnumCurrencyType::Alloy)->TaskCount, 0);
    // Of the 30 units each must be either in the store or built; one lost in a bag or in flight
    // would make the sum smaller.
    EXPECT_EQ(alloy->Storage() + item->GetCurrencyData(EnumCurrencyType::Alloy)->BuildCount(), 30)
        << "no unit lost";
    game->StepSeconds(3.0);
    EXPECT_EQ(Worker(0).State, ItemState::InUse);
    EXPECT_EQ(Worker(0).workerTip->workerTipCdt, WorkerView::WorkerTipCdt::Sleep)
        << "nothing queued on world 2";
}

// Quitting while material is on the move, the way a player does, and starting again: every unit is in
// the store or in the part, none is lost with the worker's bag or its flight.
TEST_F(WorkerSituations, AQuitWithUnitsCarriedOrInTheAirLosesNone) {
    struct Case {
        const char* what;
        std::function<bool(WorkerSituations&)> moment;
    };
    auto alloyOf = [](WorkerSituations& t) { return Need(t.Part(1), EnumCurrencyType::Alloy); };
    const Case cases[] = {
        {"the first unit flies from the store to the bag",
         [](WorkerSituations& t) {
             return t.Worker(0).inAir > 0 && t.Worker(0).workerBagProxy->BagNum == 0;
         }},
        {"units rest in the bag",
         [](WorkerSituations& t) { return t.Worker(0).workerBagProxy->BagNum >= 2; }},
        {"a unit flies from the bag to the part",
         [alloyOf](WorkerSituations& t) { return t.Worker(0).inAir > 0 && alloyOf(t)->BuildCount() > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Stock(EnumCurrencyType::Alloy, 30);
        ASSERT_TRUE(Part(1)->StartBuild());
        ASSERT_TRUE(RunUntil([&] { return c.moment(*this); }, 30.0));
        ASSERT_GT(Worker(0).CarriedUnits(), 0);
        ASSERT_TRUE(game->Restart());
        ASSERT_TRUE(game->StepUntilReady());
        EXPECT_EQ(Part(1)->BuildItemData->State(), BuildingState::Building);
        EXPECT_EQ(Store(EnumCurrencyType::Alloy)->Storage() + alloyOf(*this)->BuildCount(), 30)
            << "no unit lost";
    }
}

// The reward worker's slot is filled when its boost is offered and it is driven like the others; fly mode
// reaches every worker, hidden or not, and the reward worker.
TEST_F(WorkerSituations, TheRewardWorkerAndFlyModeFollowTheBoostMessages) {
    // The messages are sent directly, without the offer clocks, so this shows how the manager
    // reacts to them: it creates each figure when its offer shows.
    Send::SendMsg(SendType::ADRewardShow, {MsgArg(ADRewardType::ExtraWorker), MsgArg(true)});
    ASSERT_TRUE(Mgr().rewardWorker);
    EXPECT_EQ(Mgr().rewardWorker->State, ItemState::InUse);
    Send::SendMsg(SendType::ADRewardShow, {MsgArg(ADRewardType::Manager), MsgArg(true)});
    ASSERT_TRUE(Mgr().rewardManager);
    // The fly boost is a single switch in the manager that reaches the crew and the extra worker
    // alike, raising the bag from 10 to 20 and showing the platform.
    Send::SendMsg(SendType::AdRewardUse, {MsgArg(ADRewardType::FlyBag)});
    EXPECT_TRUE(WorkerMgr::IsUseFly);
    EXPECT_EQ(Worker(0).workerBagProxy->GetBagNumMax(), 20);
    EXPECT_EQ(Mgr().rewardWorker->workerBagProxy->GetBagNumMax(), 20);
    EXPECT_TRUE(Worker(0).flyPlatformViewProxy->gameObject->activeSelf());
    Stock(EnumCurrencyType::Alloy, 30);
    ASSERT_TRUE(Part(1)->StartBuild());
    // Waits until the part leaves the Building state, so that a whole build is carried out in fly
    // mode before it is switched off.
    EXPECT_TRUE(RunUntil([&] { return Part(1)->BuildItemData->State() != BuildingState::Building; }, 60.0));
    Send::SendMsg(SendType::AdRewardHide, {MsgArg(ADRewardType::FlyBag)});
    EXPECT_FALSE(WorkerMgr::IsUseFly);
    EXPECT_FALSE(Worker(0).flyPlatformViewProxy->gameObject->activeSelf());
    Send::SendMsg(SendType::AdRewardHide, {MsgArg(ADRewardType::ExtraWorker)});
    // Hiding the offer sets only the flag here; the worker goes when its task allows it.
    EXPECT_TRUE(Mgr().rewardWorker->useADHide) << "it leaves after the task in hand";
}

}  // namespace
