// The two reward figures in the real game: the extra worker and the manager fly in when their offer
// shows, open the ads window when tapped while they wait, work (or speed the crew up) while the boost
// runs and leave when it ends; a world change puts them away.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ads/ADRewardMgr.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Projection.h"
#include "engine/scene/Camera.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "windows/AdsWindow.h"
#include "windows/CheatingView.h"
#include "windows/CheatingViewMgr.h"
#include "windows/CheatingWindow.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerRewardViews.h"
#include "world/FacilityView.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"

namespace {

using T = ADRewardType;
using engine::Vec3;
constexpr const char* kAds = "UIRoot/ModalPanel/Win_AdsWindow/BG/";
// Handed to TestGame as its frame time and used by RunUntil to turn seconds into frames, so the
// two must stay the same value.
constexpr float kDt = 1.0f / 30.0f;

// Height is left out because the figures fly: a difference of (3, 5, 4) counts as 5, from x and z
// alone.
float FlatDistance(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// Each test boots its own game and lets it run for a second. The helpers drive offers, taps and
// frames, and read the game's singletons afresh on each call, so World() follows a world change.
class RewardFigures : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestGame>(1'800'000'000.0, kDt);
        // No tutorial: its steps stop the offer clocks.
        game->SetWiring(
            [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
        // A failed assertion here ends SetUp, and gtest then skips the test body, so the tests can
        // rely on a game that is ready.
        ASSERT_TRUE(game->Boot({"--lang", "en"}));
        ASSERT_TRUE(game->StepUntilReady());
        game->StepSeconds(1.0);
    }
    void TearDown() override { game.reset(); }

    static WorkerMgr& Mgr() { return WorkerMgr::Instance(); }
    static ADRewardInfo& Info(T t) { return *ADRewardMgr::Instance().GetInfo(t); }
    static FactoryInfo* World() { return FactoryMgr::Instance().curFactoryInfo; }
    // The offer shows on the next frame, as the developer panel makes it.
    void Offer(T t) const {
        // The clock is moved to its end, and the frame that follows turns the offer to Show. The
        // assertion below leaves only this helper when it fails; the calling test runs on.
        ADRewardMgr::Instance().ToMaxTime(t);
        game->Step(1);
        ASSERT_EQ(Info(t).state, ADRewardState::Show);
    }
    // The condition is checked before each step, so one that already holds costs no frame, and
    // once more after the last step. The frame count is cut to a whole number: 20 s gives 599
    // steps, because the float kDt lies slightly above 1/30.
    bool RunUntil(const std::function<bool()>& done, double seconds) const {
        for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
            if (done()) return true;
            game->Step(1);
        }
        return done();
    }
    template <class V>
    static WorkerADState AdStep(V& v) {
        // The figure's top state is itself a machine with steps of its own. This reads the active
        // step, so it fits only while the top state is one of the ad states, whose object is a
        // V::AdFsm.
        return v.fsm->template GetState<typename V::AdFsm>(v.TopState())->ActiveStateId();
    }
    // A tap on the figure's body, as the player's finger lands on it.
    void Tap(WorkerView& v) const {
        ASSERT_TRUE(game->TapWorldAt(v.transform->position() + Vec3(0.0f, 0.55f, 0.0f)));
        game->StepSeconds(0.5);
    }
    // The current build: the first part, with plenty of alloy and chips at the lifts.
    static BuildItemData* StartPartOne() {
        for (EnumCurrencyType m : {EnumCurrencyType::Alloy, EnumCurrencyType::Chip}) {
            World()->facilityInfo->GetStorage(m)->SetStorage(60);
            FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
            // SetStorage changes the model alone here, so the view is refreshed by hand. The
            // lookup may give null, hence the guard.
            if (FacilityView* v = view->facilityViewCtrl->GetViewFromEnumCurrencyState(m)) v->RefreshView();
        }
        BuildingItemData* part = World()->buildingInfo->GetBuildingDataByID(1);
        // EXPECT instead of ASSERT, since gtest's fatal assertions can't be used in a function
        // that returns a value. The returned pointer stays owned by the part.
        EXPECT_TRUE(part->StartBuild());
        return part->BuildItemData.get();
    }
    // Only the extra worker works, so that it is the one that takes the tasks.
    static void SendTheCrewAway() {
        // The reward figures sit in their own slots outside this list, so they are untouched.
        // Workers that are not in use are passed over.
        for (auto& w : Mgr().itemViewList)
            if (w->State == ItemState::InUse) w->ClearData();
    }

    std::unique_ptr<TestGame> game;
};

TEST_F(RewardFigures, TheExtraWorkerFliesInAndOpensTheAdsWindowOnlyWhileItWaitsOnOffer) {
    Offer(T::ExtraWorker);
    ASSERT_TRUE(Mgr().rewardWorker);
    WorkerRewardView& w = *Mgr().rewardWorker;
    EXPECT_TRUE(w.IsInAD());
    EXPECT_TRUE(w.gameObject->activeSelf());
    // Offer has already run a frame, so the figure may have moved a little; the tolerance allows
    // for that.
    EXPECT_LT(FlatDistance(w.transform->position(), w.startPos), 0.5f) << "it shows up out in space";
    game->Step(3);
    EXPECT_EQ(w.peopleViewProxy->animator->currentState(), "Fly");
    ASSERT_TRUE(RunUntil([&] { return w.speakGO->activeSelf(); }, 20.0)) << "it arrives and speaks";
    EXPECT_EQ(AdStep(w), WorkerADState::Idle);
    EXPECT_LT(FlatDistance(w.transform->position(), w.adPos), 0.6f);

    // A camera drag that starts on the figure opens nothing.
    {
        engine::Camera* eye = engine::Camera::main();
        ASSERT_NE(eye, nullptr);
        const engine::Vec2 size(engine::Screen::width(), engine::Screen::height());
        // The same body point that Tap aims at, projected to the screen, so the drag begins where
        // a tap would land. It then moves by (120, 80), about 144 units in a straight line.
        const engine::Vec2 on(
            engine::WorldToScreenPoint(*eye, w.transform->position() + Vec3(0.0f, 0.55f, 0.0f), size));
        game->DragWorld(on, on + engine::Vec2(120, 80));
        game->StepSeconds(0.5);
        EXPECT_FALSE(AdsWindow::IsShowing(T::ExtraWorker));
    }
    // A tap aimed at the same spot does open the window, which shows that the drag above did not
    // pass by simply missing the figure.
    Tap(w);
    EXPECT_TRUE(AdsWindow::IsShowing(T::ExtraWorker));
    ASSERT_TRUE(game->TapUI(std::string(kAds) + "Top/btnClose"));
    game->StepSeconds(0.5);
    EXPECT_FALSE(AdsWindow::IsShowing(T::ExtraWorker));
    EXPECT_EQ(Info(T::ExtraWorker).state, ADRewardState::Show) << "closing grants nothing";
    EXPECT_TRUE(w.IsInAD());

    Tap(w);
    ASSERT_TRUE(game->TapUI(std::string(kAds) + "Workers/button"));  // the video is watched at once
    game->Step(2);
    EXPECT_EQ(Info(T::ExtraWorker).state, ADRewardState::InUse);
    EXPECT_FALSE(AdsWindow::IsShowing(T::ExtraWorker));
    EXPECT_EQ(w.TopState(), WorkerState::Idle) << "hired: it looks for work";
    EXPECT_FALSE(w.speakGO->activeSelf());
    Tap(w);
    EXPECT_FALSE(AdsWindow::IsShowing(T::ExtraWorker)) << "a hired worker is no offer";
}

TEST_F(RewardFigures, AHiredExtraWorkerFinishesItsDeliveryWhenTheBoostEndsThenLeaves) {
    Offer(T::ExtraWorker);
    WorkerRewardView& w = *Mgr().rewardWorker;
    Info(T::ExtraWorker).Use();
    // This comes before the build starts; otherwise a crew worker could claim the units first.
    SendTheCrewAway();
    StartPartOne();
    // On its way to the build with a full hand.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The moment between loading and delivery: units in the bag, none in flight and none
            // of the claim left to fetch. The whole claim is then in hand, so taskNum equals what
            // must arrive.
            return w.TopState() == WorkerState::BuildingTask && w.workerBagProxy->BagNum > 0 &&
                   w.inAir == 0 && w.workerBuildMsg->claimLeft == 0;
        },
        40.0))
        << "the extra worker takes tasks like any worker";
    BuildCurrencyData* need = w.workerBuildMsg->buildData;
    ASSERT_NE(need, nullptr);
    // Both counts are copied before the boost ends, as the final check compares with them: with 0
    // built and 10 carried, the build must end at 10.
    const int before = need->BuildCount();
    const int carried = w.workerBuildMsg->taskNum;
    ASSERT_GT(carried, 0);

    // With the clock set to its limit, the next frame ends the boost through the game's own timer
    // instead of a direct Hide.
    Info(T::ExtraWorker).curTime = static_cast<float>(Info(T::ExtraWorker).maxRewardTime);
    game->Step(1);
    ASSERT_EQ(Info(T::ExtraWorker).state, ADRewardState::Ready) << "the boost is over";
    // The end of the boost is only noted in this flag while a task runs; the figure enters ADHide
    // once the delivery is done.
    EXPECT_TRUE(w.useADHide);
    EXPECT_EQ(w.TopState(), WorkerState::BuildingTask) << "the delivery in hand goes on";
    ASSERT_TRUE(RunUntil([&] { return w.TopState() == WorkerState::ADHide; }, 30.0));
    EXPECT_EQ(need->BuildCount(), before + carried) << "every carried unit reached the build";
    EXPECT_EQ(need->TaskCount, 0);
    EXPECT_EQ(w.CarriedUnits(), 0);

    // Walking off when the next offer comes: the same figure comes back from its start.
    game->StepSeconds(0.5);
    // The figure must still be on its way out here, or the next offer would not test a return from
    // the middle of leaving.
    ASSERT_EQ(AdStep(w), WorkerADState::StartMove);
    Offer(T::ExtraWorker);
    // Addresses are compared: the new offer must reuse the figure, not build a second one.
    EXPECT_EQ(Mgr().rewardWorker.get(), &w);
    EXPECT_TRUE(w.IsInAD());
    EXPECT_LT(FlatDistance(w.transform->position(), Vec3(0.0f, 0.0f, -12.0f)), 0.5f);
}

TEST_F(RewardFigures, TheManagerDoublesTheCrewsSpeedWhileItsBoostRunsAndWandersBetweenItsPoints) {
    Offer(T::Manager);
    ASSERT_TRUE(Mgr().rewardManager);
    ManagerRewardView& m = *Mgr().rewardManager;
    ASSERT_TRUE(RunUntil([&] { return m.lightEffect->activeSelf(); }, 20.0)) << "it arrives and glows";
    EXPECT_LT(FlatDistance(m.transform->position(), m.adPos), 0.6f);
    Tap(m);
    EXPECT_TRUE(AdsWindow::IsShowing(T::Manager));
    ASSERT_TRUE(game->TapUI(std::string(kAds) + "Top/btnClose"));
    game->StepSeconds(0.5);

    WorkerView& crew = *Mgr().itemViewList.at(0);
    // Both speeds are taken before the boost, as the base for the later checks: the crew must go
    // to twice walk and back, while the manager stays at own.
    const float walk = crew.astarProxy->InitSpeed;
    const float own = m.astarProxy->AI->maxSpeed;
    EXPECT_EQ(Mgr().MoveSpeedRate, 1.0f);
    Info(T::Manager).Use();
    game->Step(1);  // the manager sees the running boost on its next tick
    EXPECT_TRUE(m.IsWorking());
    EXPECT_EQ(Mgr().MoveSpeedRate, 2.0f);
    EXPECT_FLOAT_EQ(crew.astarProxy->AI->maxSpeed, 2.0f * walk);
    EXPECT_FLOAT_EQ(crew.peopleViewProxy->animator->speed, 2.0f);
    EXPECT_TRUE(crew.peopleViewProxy->transTrail->gameObject().activeSelf()) << "the speed trail shows";
    EXPECT_FLOAT_EQ(m.astarProxy->AI->maxSpeed, own) << "the manager keeps its own pace";
    EXPECT_FALSE(m.lightEffect->activeSelf());

    game->StepSeconds(10.0);
    bool onItsRound = false;
    // WorkerPos is the target and not the place where the manager stands, so it can be compared
    // exactly with the points it is picked from.
    for (const Vec3& p : m.randomPos_w1) onItsRound = onItsRound || p == m.WorkerPos;
    EXPECT_TRUE(onItsRound) << "world 1 wanders between its own points";
    EXPECT_TRUE(RunUntil([&] { return m.peopleViewProxy->animator->IsInState("Wave"); }, 10.0))
        << "it waves at each point";

    // No frame runs between Hide and the checks below, so the manager's leaving and the return to
    // normal speed must happen within the call itself.
    Info(T::Manager).Hide();  // the boost is over
    EXPECT_EQ(m.TopState(), WorkerState::ADHide) << "it leaves at once";
    EXPECT_EQ(Mgr().MoveSpeedRate, 1.0f);
    EXPECT_FLOAT_EQ(crew.astarProxy->AI->maxSpeed, walk);
    EXPECT_FALSE(crew.peopleViewProxy->transTrail->gameObject().activeSelf());

    // Again, and the world changes under the running boost.
    Offer(T::Manager);
    Info(T::Manager).Use();
    // The boost has to be really running before the world changes; with the rate still at 1, the
    // checks after the change would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return m.IsWorking(); }, 20.0));
    ASSERT_EQ(Mgr().MoveSpeedRate, 2.0f);
    Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    EXPECT_EQ(Mgr().MoveSpeedRate, 1.0f);
    EXPECT_FLOAT_EQ(Mgr().itemViewList.at(0)->astarProxy->AI->maxSpeed, walk);
    EXPECT_EQ(m.State, ItemState::None);
    game->StepSeconds(2.0);
    EXPECT_FALSE(m.gameObject->activeSelf()) << "ticked while put away, it stays hidden";
    EXPECT_FALSE(m.lightEffect->activeSelf());
}

TEST_F(RewardFigures, TheManagersWanderPointsFollowTheFactory) {
    Offer(T::Manager);
    ManagerRewardView& m = *Mgr().rewardManager;
    struct Case {
        int factory;
        const std::vector<Vec3>* points;  // none: the target stays
    };
    // The target is set to this point before each call. If RandomPos left it alone, the search
    // below would fail, provided the point is in neither list; for factories without points, it
    // must still be there afterwards.
    const Vec3 kept(7.0f, 0.0f, 7.0f);
    for (Case c : {Case{1, &m.randomPos_w1}, Case{2, &m.randomPos_w2}, Case{3, &m.randomPos_w1},
                   Case{4, nullptr}, Case{9, nullptr}}) {
        FactoryMgr::Instance().SetCurFactoryID(c.factory);
        // One call shows just one of the points that may be picked, so several are made for each
        // factory.
        for (int i = 0; i < 8; ++i) {
            m.WorkerPos = kept;
            m.RandomPos();
            if (!c.points) {
                EXPECT_EQ(m.WorkerPos, kept) << "factory " << c.factory;
                continue;
            }
            bool found = false;
            for (const Vec3& p : *c.points) found = found || p == m.WorkerPos;
            EXPECT_TRUE(found) << "factory " << c.factory;
        }
    }
    // The loop runs no frames, so the game is not ticked under the ids tried above; the first
    // factory is set again before TearDown.
    FactoryMgr::Instance().SetCurFactoryID(1);
}

TEST_F(RewardFigures, BothFiguresStayHiddenWhenTickedAfterAWorldChange) {
    Offer(T::ExtraWorker);
    Offer(T::Manager);
    game->StepSeconds(3.0);
    Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    game->StepSeconds(3.0);
    // The two slots hold different types, so both pointers are cast to the shared base to go
    // through one loop.
    for (WorkerView* v : {static_cast<WorkerView*>(Mgr().rewardWorker.get()),
                          static_cast<WorkerView*>(Mgr().rewardManager.get())}) {
        EXPECT_EQ(v->State, ItemState::None);
        EXPECT_FALSE(v->gameObject->activeSelf());
    }
    EXPECT_FALSE(Mgr().rewardWorker->speakGO->activeSelf());
    EXPECT_EQ(Info(T::ExtraWorker).state, ADRewardState::Ready) << "the offers of a world end with it";
    // The next offer brings the worker back.
    Offer(T::ExtraWorker);
    EXPECT_TRUE(Mgr().rewardWorker->IsInAD());
    EXPECT_TRUE(Mgr().rewardWorker->gameObject->activeSelf());
}

TEST_F(RewardFigures, TheDeveloperPanelsAdEntriesBringTheOffersForward) {
    ASSERT_NE(CheatingWindow::Instance(), nullptr);
    auto& views = CheatingViewMgr::Instance().views;
    // The table below reaches up to index 6, so seven entries are the least it needs. The indices
    // follow the panel's order and must change with it.
    ASSERT_GE(views.size(), 7u);
    struct Case {
        size_t entry;
        T type;
    };
    for (Case c : {Case{3, T::Manager}, Case{4, T::ExtraWorker}, Case{5, T::Resources}, Case{6, T::FlyBag}}) {
        // Starting from Ready shows that the button brought this offer up, and that the entries
        // pressed before it did not.
        ASSERT_EQ(Info(c.type).state, ADRewardState::Ready) << EnumName(c.type);
        // The click handler is called directly, without a tap on the screen, so the button's
        // position plays no part.
        views[c.entry]->btn->onClick.Invoke();
        game->Step(1);
        EXPECT_EQ(Info(c.type).state, ADRewardState::Show) << EnumName(c.type);
    }
    // The slots are filled when an offer shows, so each is tested for null before it is used.
    EXPECT_TRUE(Mgr().rewardManager && Mgr().rewardManager->IsInAD());
    EXPECT_TRUE(Mgr().rewardWorker && Mgr().rewardWorker->IsInAD());
}

}  // namespace
