// Building views: pieces against progress, the overlay anchor, completion and the merged models of map 1.

#include "WorldFixture.h"
#include "engine/render/MeshRenderer.h"
#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "world/BuildingView.h"
#include "world/FactoryViewMgr.h"
#include "world/PieceViewItems.h"

namespace {

using BUI = BuildingUnlockedItem;

// Checks part views by driving the build model in a booted world and then reading what the view
// shows: each piece's active state, material and scale, and the overlay's anchor. Data flows from
// credited alloy, a completed part or a message to the view, and game time moves only when a test
// steps it. Data and view pointers are looked up again after a restart, because the ones taken
// before belong to the earlier run. The map 1 test needs the parts completed in order, since the
// floor's merged model takes over the frame.
class BuildingViewTest : public WorldFixture {
protected:
    // Queues the part, makes it the current build and credits `units` of alloy through the model.
    BuildingView* StartAndCredit(BUI item, int units) {
        BuildingItemData* part = Part(item);
        EXPECT_TRUE(part->StartBuild());
        // The result is dropped: the call is there to make the queued part the current build, so
        // it has to come after StartBuild.
        FactoryMgr::Instance().curFactoryInfo->GetBuildData();
        if (units > 0) part->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, units, {});
        return PartView(item);
    }
    // Finished means active and not wearing the hologram material. A hidden piece is neither
    // finished nor hologram, so a false result here does not prove a hologram. The cast is
    // unchecked: the piece must be a BuildViewItemChild with at least one mesh renderer.
    static bool Finished(BuildViewItem* piece) {
        auto* child = static_cast<BuildViewItemChild*>(piece);
        return piece->gameObject->activeSelf() &&
               child->meshRenderers[0]->sharedMaterial() != FactoryViewMgr::Instance().matUp();
    }
    static bool Hologram(BuildViewItem* piece) {
        auto* child = static_cast<BuildViewItemChild*>(piece);
        return piece->gameObject->activeSelf() &&
               child->meshRenderers[0]->sharedMaterial() == FactoryViewMgr::Instance().matUp();
    }
};

TEST_F(BuildingViewTest, PiecesFollowTheDeliveredMaterials) {
    BootWorld();
    BuildingView* view = PartView(BUI::Cloister_Frame);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->parkCount, 4);
    for (auto* piece : view->buildingViewItems)
        EXPECT_FALSE(piece->gameObject->activeSelf()) << "locked: nothing shows";
    EXPECT_EQ(view->Anchor(), view->buildingViewItems[0]);

    // 5 of 8 alloy: two pieces finished, two in hologram, the overlay at piece 2.
    view = StartAndCredit(BUI::Cloister_Frame, 5);
    // 8 alloy over 4 pieces is 2 per piece, so 5 units pay for pieces 0 and 1 and leave one over,
    // too little to finish piece 2.
    EXPECT_TRUE(Finished(view->buildingViewItems[0]));
    EXPECT_TRUE(Finished(view->buildingViewItems[1]));
    EXPECT_TRUE(Hologram(view->buildingViewItems[2]));
    EXPECT_TRUE(Hologram(view->buildingViewItems[3]));
    EXPECT_EQ(view->Anchor(), view->buildingViewItems[2]);
    EXPECT_EQ(view->uiPos->UIPosLevelUp, view->buildingViewItems[2]->GetTransMid()->position());
    // An index outside 0 to 3, below or above, gives the position of the last piece.
    EXPECT_EQ(view->GetLevelPos(-1), view->GetLevelPos(3));
    EXPECT_EQ(view->GetLevelPos(4), view->GetLevelPos(3));

    // 5 + 3 reaches the full 8. The anchor has no piece 4 to move on to, so it stays on piece 3.
    Part(BUI::Cloister_Frame)->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, 3, {});
    for (auto* piece : view->buildingViewItems) EXPECT_TRUE(Finished(piece));
    EXPECT_EQ(view->Anchor(), view->buildingViewItems[3]);
    EXPECT_TRUE(view->buildUI->isShow) << "the overlay shows while the build time runs";
    // The extra second puts the clock clearly past the end of the build time.
    game->StepSeconds(Part(BUI::Cloister_Frame)->RefData->BuildTime + 1.0);
    EXPECT_EQ(Part(BUI::Cloister_Frame)->BuildItemData->State(), BuildingState::BuildOver);
    EXPECT_FALSE(view->buildUI->isShow);
    EXPECT_EQ(PartView(BUI::Cloister_Frame), view)
        << "a frame stays a normal view until the structure stands";
}

// The bounce is read from the piece's scale: below 0.95 while it runs and back at 1 when it ends.
// m_firstShow is the flag that allows it.
TEST_F(BuildingViewTest, AFinishedPieceBouncesOncePerPartEver) {
    BootWorld();
    // Two units are exactly the price of piece 0, so it is the piece that starts to bounce.
    BuildingView* view = StartAndCredit(BUI::Cloister_Frame, 2);
    BuildViewItem* first = view->buildingViewItems[0];
    game->Step(8);  // halfway through the bounce
    EXPECT_LT(first->transform->localScale().x, 0.95f);
    game->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(first->transform->localScale().x, 1.0f);
    EXPECT_FALSE(first->m_firstShow);
    // Each piece of this showing bounces as it finishes; the saved flag keeps them still after a restart.
    Part(BUI::Cloister_Frame)->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, 2, {});
    game->Step(8);
    EXPECT_LT(view->buildingViewItems[1]->transform->localScale().x, 0.95f);
    ASSERT_TRUE(game->Restart());
    ASSERT_TRUE(game->StepUntilReady());
    view = PartView(BUI::Cloister_Frame);
    // With the 4 units credited before the restart these make 6, which finishes piece 2.
    Part(BUI::Cloister_Frame)->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, 2, {});
    game->Step(8);
    EXPECT_FALSE(view->buildingViewItems[2]->m_firstShow);
    // Eight steps in, pieces 0 and 1 were still below 0.95, so full scale at the same moment shows
    // that no bounce started.
    EXPECT_FLOAT_EQ(view->buildingViewItems[2]->transform->localScale().x, 1.0f);
}

// Each UnLockFirst call completes the next part, in the order frame, floor, wall, door. A null
// GetView means that the part's own view has given way to a merged model.
TEST_F(BuildingViewTest, WallsAndFloorsBecomeMergedModelsOnTheFirstMap) {
    BootWorld();
    BuildingInfo* info = FactoryMgr::Instance().curFactoryInfo->buildingInfo.get();
    BuildingViewCtrl* ctrl = View()->buildingViewCtrl.get();
    ASSERT_NE(ctrl->GetView(BUI::Cloister_Frame), nullptr);
    info->UnLockFirst();  // the frame
    EXPECT_NE(ctrl->GetView(BUI::Cloister_Frame), nullptr);
    // The frame alone has no merged model, so its own view has to stay until the floor is done.
    EXPECT_TRUE(ctrl->MergeObjs.empty());
    info->UnLockFirst();  // the floor: its merged model carries the frame
    EXPECT_EQ(ctrl->GetView(BUI::Cloister_Frame), nullptr);
    EXPECT_EQ(ctrl->GetView(BUI::Cloister_Floor), nullptr);
    ASSERT_EQ(ctrl->MergeObjs.size(), 1u);
    EXPECT_EQ(ctrl->MergeObjs[0]->name(), "Cloister_Floor_Merge_w1(Clone)");
    info->UnLockFirst();  // the wall
    EXPECT_EQ(ctrl->GetView(BUI::Cloister_Wall), nullptr);
    EXPECT_EQ(ctrl->MergeObjs.size(), 2u);
    // A second completion message of the same part changes nothing.
    Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(Part(BUI::Cloister_Wall)->BuildItemData.get())});
    EXPECT_EQ(ctrl->MergeObjs.size(), 2u);
    info->UnLockFirst();  // the door: every structural part of the cloister is done

    // Shown again after a restart, the finished structure is the merged models; the rest are pieces.
    ASSERT_TRUE(game->Restart());
    ASSERT_TRUE(game->StepUntilReady());
    ctrl = View()->buildingViewCtrl.get();
    EXPECT_EQ(ctrl->GetView(BUI::Cloister_Frame), nullptr);
    EXPECT_EQ(ctrl->GetView(BUI::Cloister_Floor), nullptr);
    EXPECT_EQ(ctrl->GetView(BUI::Cloister_Wall), nullptr);
    // Three parts give two models: the floor's, which includes the frame, and the wall's.
    EXPECT_EQ(ctrl->MergeObjs.size(), 2u);
    // The door is finished too, but it keeps a view of its own instead of a merged model.
    BuildingView* door = ctrl->GetView(BUI::Cloister_Door);
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->buildingViewItems[0]->m_firstShow) << "a part shown finished again does not bounce";
    EXPECT_NE(ctrl->GetView(BUI::Cloister_Locker), nullptr);
}

TEST_F(BuildingViewTest, APartShownAgainForALaterWorldOnTheSameMapFollowsThatWorld) {
    BootWorld();
    BuildingView* first = PartView(BUI::Cloister_Frame);
    FactoryMgr::Instance().curFactoryInfo->buildingInfo->UnLockFirst();  // world 1's frame is finished
    // Three moves on from world 1 lead to world 4.
    for (int i = 0; i < 3; ++i) Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    ASSERT_EQ(FactoryMgr::Instance().CurWorldID(), 4);
    // World 4's frame already has materials when its view is first asked for.
    Part(BUI::Cloister_Frame)->BuildItemData->SetState(BuildingState::Building);
    Part(BUI::Cloister_Frame)->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, 5, {});
    BuildingView* view = PartView(BUI::Cloister_Frame);
    ASSERT_EQ(view, first) << "the pooled part object comes back";
    EXPECT_EQ(view->BuildingData, Part(BUI::Cloister_Frame));
    EXPECT_TRUE(Finished(view->buildingViewItems[0]));
    EXPECT_TRUE(Finished(view->buildingViewItems[1]));
    // World 1's frame was completed, so a view still tied to that data would show this piece
    // finished. The hologram shows that the reused object reads world 4's 5 units.
    EXPECT_TRUE(Hologram(view->buildingViewItems[2]));
}

TEST_F(BuildingViewTest, APartWithTooFewPiecesIsReportedAndStillShown) {
    BootWorld();
    BuildingView* sofa = PartView(BUI::Cloister_Sofa);
    ASSERT_NE(sofa, nullptr);
    // parkCount is the number of pieces found on the model, 1 here, and not the table's BuildCount
    // of 2.
    EXPECT_EQ(sofa->parkCount, 1);
    EXPECT_TRUE(game->HasLog("Cloister_Sofa_w1(Clone) has 1 pieces tagged BuildingItem for BuildCount 2"));
    // Decorations sit at the part's build points.
    BuildingView* locker = PartView(BUI::Cloister_Locker);
    ASSERT_NE(locker, nullptr);
    EXPECT_NE(locker->transform().Find("Socket(Clone)"), nullptr);
}

TEST_F(BuildingViewTest, APartRestoredWaitingForItsBuildTimeIsFinishedWhenShown) {
    BootWorld();
    BuildingItemData* frame = Part(BUI::Cloister_Frame);
    ASSERT_TRUE(frame->StartBuild());
    FactoryMgr::Instance().curFactoryInfo->GetBuildData();
    // All 8 units are in but no time is stepped before the restart, so the part is saved while it
    // still waits for its build time.
    frame->BuildItemData->AddCurrency(EnumCurrencyType::Alloy, 8, {});
    ASSERT_EQ(frame->BuildItemData->State(), BuildingState::WaitBuildOver);
    ASSERT_TRUE(game->Restart());
    ASSERT_TRUE(game->StepUntilReady());
    frame = Part(BUI::Cloister_Frame);
    BuildingView* view = PartView(BUI::Cloister_Frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->BuildItemData->State(), BuildingState::BuildOver);
    // Completion also has to take the part out of the schedule.
    EXPECT_FALSE(FactoryMgr::Instance().curFactoryInfo->buildingInfo->IsInSchedule(frame));
}

}  // namespace
