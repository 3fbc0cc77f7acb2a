// The world view manager: world creation and reuse across maps, skies, rescans, world switches.

#include "WorldFixture.h"
#include "engine/render/RenderSettings.h"
#include "framework/core/Launch.h"
#include "framework/msg/Send.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

namespace {

// Drives the world view manager through a booted game: messages go in through Send, frames are
// stepped so the requested work can happen, and the manager's state is then compared with the
// model in FactoryMgr. The cases cover sharing a view between worlds on one map, the sky, the
// inChange guard, merging of scan requests and a world whose asset cannot be loaded.
class WorldViewTest : public WorldFixture {};

TEST_F(WorldViewTest, ShowsTheCurrentWorldWithItsLiftsAndOnlyTheFacilitiesThatExist) {
    BootWorld();
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->gameObject->name(), "Factory_1_1(Clone)");
    EXPECT_TRUE(View()->gameObject->activeInHierarchy());
    // Compares pointers: the view must refer to the model's own current FactoryInfo, not to an
    // equal one.
    EXPECT_EQ(View()->factoryInfo, FactoryMgr::Instance().curFactoryInfo);
    for (FacilityType t : {FacilityType::AlloyPoint, FacilityType::ChipPoint, FacilityType::EnergyBarPoint})
        EXPECT_NE(Lift(t), nullptr) << EnumName(t);
    // Locked machines get their view only when first asked for.
    EXPECT_EQ(View()->facilityViewCtrl->ViewDic.count(FacilityType::PressingMachine), 0u);
    EXPECT_EQ(engine::RenderSettings::skybox(), mgr.GetSkyMat(1));
    EXPECT_EQ(mgr.CreateView(View()->factoryInfo, 1, {}), nullptr) << "the same world twice makes nothing";
    EXPECT_EQ(mgr.currentFactoryView, View());
}

TEST_F(WorldViewTest, WorldsOnTheSameMapShareOneViewAndSkiesAlternate) {
    BootWorld();
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    FactoryView* first = View();
    // Indexed by world number, so entry 0 is only padding. The loop reads entries 2 to 4 and
    // expects skies 2, 1 and 2.
    const int expectedSky[] = {0, 1, 2, 1, 2};
    for (int world = 2; world <= 4; ++world) {
        Send::SendMsg(SendType::NextWorld);
        game->Step(2);
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->factoryInfo->WorldID, world);
        EXPECT_EQ(engine::RenderSettings::skybox(), mgr.GetSkyMat(expectedSky[world])) << "world " << world;
        EXPECT_FALSE(mgr.inChange);
    }
    EXPECT_EQ(View(), first) << "world 4 is shown on the view of map 1";
    // Four worlds have been shown by now but only three views exist, because world 4 went back to
    // the view made for world 1.
    EXPECT_EQ(mgr.factoryViewDic.size(), 3u);
    EXPECT_TRUE(View()->gameObject->activeSelf());
    EXPECT_FALSE(mgr.factoryViewDic[2]->gameObject->activeSelf()) << "left worlds are hidden";
    // The new world starts with one load on the alloy and chip racks.
    auto* alloy = static_cast<FacilityStorageData*>(Facility(FacilityType::AlloyPoint));
    EXPECT_EQ(alloy->Storage(), alloy->maxNum);
}

TEST_F(WorldViewTest, NextWorldDuringASwitchDoesNothing) {
    BootWorld();
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    // Set by hand to imitate a switch in progress. The message must then leave the world number at
    // 1, and the flag is cleared afterwards so that it does not outlast the check.
    mgr.inChange = true;
    Send::SendMsg(SendType::NextWorld);
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 1);
    mgr.inChange = false;
}

TEST_F(WorldViewTest, RescansWaitForStartUpAndCollapseWithinAFrame) {
    // Boots without waiting for readiness, so the frames of start-up can be stepped while the scan
    // request is still pending.
    ASSERT_TRUE(game->Boot({"--assets", assets}));
    FactoryViewMgr& mgr = FactoryViewMgr::Instance();
    while (Launch::HasInstance() && !Launch::Instance()->isAllInit && !mgr.IsScanPending()) game->Step();
    ASSERT_TRUE(mgr.IsScanPending()) << "start-up asked for a rescan";
    game->Step(5);
    EXPECT_EQ(mgr.scansDone, 0) << "nothing is scanned before start-up has finished";
    ASSERT_TRUE(game->StepUntilReady());
    game->Step(20);
    EXPECT_EQ(mgr.scansDone, 1) << "every request of start-up ends in one rescan";
    // Two requests with no frame between them count as one: scansDone goes from 1 to 2, not to 3.
    Send::SendMsg(SendType::Scan);
    Send::SendMsg(SendType::Scan);
    game->Step(3);
    EXPECT_EQ(mgr.scansDone, 2);
}

TEST_F(WorldViewTest, AMissingWorldAssetIsLoggedAndTheGameGoesOn) {
    BootWorld(/*dropMap=*/2);
    Send::SendMsg(SendType::NextWorld);
    game->Step(5);
    EXPECT_TRUE(game->HasLog("no world asset World_2/Factory_2_1"));
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 2);
    EXPECT_FALSE(FactoryViewMgr::Instance().inChange);
    // This second switch depends on the failed one having cleared inChange; with the flag still
    // set, NextWorld would be ignored and world 3 would not appear.
    Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->factoryInfo->WorldID, 3) << "the next world shows again";
}

}  // namespace
