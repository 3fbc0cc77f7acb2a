// A first start with its tutorial, in the real game: however long the player takes over it, no timed ad
// offer starts, counts down or runs out and no reward figure flies in; the offers' minute of waiting
// begins when the tutorial is over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ADRewardMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/msg/Send.h"
#include "framework/tutorial/TutorialMgr.h"
#include "support/TestGame.h"
#include "workers/WorkerMgr.h"

namespace {

using T = ADRewardType;
constexpr const char* kPanel = "/UIRoot/NormalPanel/Win_MainWindow/Root/ADRewardTime/";
constexpr T kTimed[] = {T::Manager, T::ExtraWorker, T::Resources, T::FlyBag};
// The main window's offer buttons (the extra worker's offer is the figure's alone).
const char* const kButtons[] = {"Manager", "Carry", "Resource Package"};

// Every offer that shows.
struct ShowSpy {
    std::vector<T> shown;
    void OnShow(const MsgArgs& a) {
        if (a.Bool(1)) shown.push_back(a.Enum<T>(0));
    }
};

bool Shown(const std::string& path) {
    engine::GameObject* go = engine::Scene::Current().Find(path);
    return go && go->activeInHierarchy();
}

std::string TextAt(const std::string& path) {
    engine::GameObject* go = engine::Scene::Current().Find(path);
    auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "";
}

// "mm:ss" in seconds; -1 for anything else.
int Seconds(const std::string& mmss) {
    return mmss.size() == 5 ? std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3)) : -1;
}

bool FiguresWaiting() {
    WorkerMgr& mgr = WorkerMgr::Instance();
    return (mgr.rewardWorker && mgr.rewardWorker->IsInAD()) ||
           (mgr.rewardManager && mgr.rewardManager->IsInAD());
}

}  // namespace

TEST(TutorialHoldsOffers, NoOfferStartsDuringTheFirstStartTutorialAndTheirWaitBeginsAfterIt) {
    ShowSpy spy;  // outlives the game, which still sends while it quits
    TestGame game;
    game.SetWiring(
        [&spy] { Send::RegisterMsg(SendType::ADRewardShow, BroadcastCallBack(&spy, &ShowSpy::OnShow)); });
    ASSERT_TRUE(game.Boot({"--lang", "en"}));
    ASSERT_TRUE(game.StepUntilReady());
    ASSERT_TRUE(TutorialMgr::Instance().IsInFeature()) << "a first start runs the tutorial";

    // Longer than an offer's wait and its time on offer together, without a tap.
    game.StepSeconds(400);
    ASSERT_TRUE(TutorialMgr::Instance().IsInFeature());
    for (T t : kTimed) {
        ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(t);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->state, ADRewardState::Ready) << EnumName(t);
        EXPECT_EQ(info->curTime, 0.0f) << EnumName(t) << ": the clock stood still";
    }
    EXPECT_TRUE(spy.shown.empty());
    for (const char* b : kButtons) EXPECT_FALSE(Shown(kPanel + std::string(b))) << b;
    EXPECT_FALSE(FiguresWaiting());

    // The facility row ends the tutorial once a facility is ordered.
    TutorialMgr::Instance().FeatureEnd();
    game.StepSeconds(59);
    EXPECT_TRUE(spy.shown.empty()) << "a full minute of waiting after the tutorial";
    game.StepSeconds(2);
    EXPECT_EQ(spy.shown.size(), 4u);
    for (T t : kTimed)
        EXPECT_EQ(ADRewardMgr::Instance().GetInfo(t)->state, ADRewardState::Show) << EnumName(t);
    for (const char* b : kButtons) EXPECT_TRUE(Shown(kPanel + std::string(b))) << b;
    // The countdown starts from the full five minutes, and runs.
    const std::string countdown = kPanel + std::string("Carry/Text");
    const int first = Seconds(TextAt(countdown));
    EXPECT_GE(first, 295);
    EXPECT_LE(first, 300);
    game.StepSeconds(3);
    EXPECT_NEAR(Seconds(TextAt(countdown)), first - 3, 1);
    EXPECT_TRUE(WorkerMgr::Instance().rewardWorker && WorkerMgr::Instance().rewardWorker->IsInAD());
    EXPECT_TRUE(WorkerMgr::Instance().rewardManager && WorkerMgr::Instance().rewardManager->IsInAD());
}
