// The main window in the real game: progress, markers, the next-world button and the satellite timer,
// driven by taps and the model's messages.

#include <gtest/gtest.h>

#include "framework/msg/Send.h"
#include "framework/tutorial/TutorialMgr.h"
#include "framework/window/WindowMgr.h"
#include "windows/FacilityWindow.h"
#include "windows/GoldItemWindow.h"
#include "windows/SSWindow.h"
#include "windows/WindowsGameFixture.h"

TEST_F(WindowsGame, MainWindowShowsProgressMarkersAndTheNextWorldOnlyWhenAllIsBuilt) {
    EXPECT_EQ(main->txtFillWorld->text(), "0%");
    EXPECT_FLOAT_EQ(main->imgFillWorld->fillAmount(), 0.0f);
    EXPECT_EQ(main->SSNew->activeSelf(), Buildings()->CanBuild());
    EXPECT_TRUE(main->SSNew->activeSelf()) << "a fresh world has parts to build";
    EXPECT_EQ(main->FacNew->activeSelf(), Facilities()->CanBuild());
    EXPECT_FALSE(main->btnMap->gameObject().activeSelf());
    EXPECT_EQ(main->imgWorld->spritePath(), "Atlas/UI/Space/Space_2");

    // Every part but one complete: the bar shows the truncated share, the map stays hidden.
    auto& parts = Buildings()->BuildingItemDataList;
    ASSERT_GT(parts.size(), 2u);
    for (size_t i = 0; i + 1 < parts.size(); ++i) parts[i]->BuildAll();
    Send::SendMsg(SendType::RefreshBuildProgress);
    int expect = static_cast<int>(Buildings()->GetBuildProgress() * 100.0f);
    EXPECT_LT(expect, 100);
    EXPECT_EQ(main->txtFillWorld->text(), std::to_string(expect) + "%");
    Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(parts[0]->BuildItemData.get())});
    EXPECT_FALSE(main->btnMap->gameObject().activeSelf());

    Buildings()->UnLockAll();
    game.Step();
    EXPECT_EQ(main->txtFillWorld->text(), "100%");
    EXPECT_TRUE(main->btnMap->gameObject().activeSelf());
    EXPECT_FALSE(main->SSNew->activeSelf()) << "nothing left to build";
}

TEST_F(WindowsGame, SatelliteComesEvery120SecondsOfPlayAndNeverDuringATutorialStep) {
    engine::GameObject* sat = &main->btnSatellite->gameObject();
    EXPECT_FALSE(sat->activeSelf());
    game.StepSeconds(118.0);
    EXPECT_FALSE(sat->activeSelf());
    game.StepSeconds(3.0);
    EXPECT_TRUE(sat->activeSelf());

    // Taken: hidden at once; the satellite window is another helper's, asked for by name.
    Tap(main->btnSatellite.Get());
    EXPECT_FALSE(sat->activeSelf());

    // While its window shows, the clock stands.
    GoldItemWindow* gold = GoldItemWindow::Instance();
    ASSERT_TRUE(gold && gold->isShow);
    game.StepSeconds(200.0);
    EXPECT_FALSE(sat->activeSelf());
    gold->CloseWindow();
    game.StepSeconds(1.0);
    main->curGoldTime = 0;

    // A tutorial step freezes it too.
    TutorialCore* tutorial = TutorialMgr::Instance().tutorialCtrl.get();
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetIsEnd(false);
    game.StepSeconds(200.0);
    EXPECT_FALSE(sat->activeSelf());
    tutorial->SetIsEnd(true);
    game.StepSeconds(119.0);
    EXPECT_FALSE(sat->activeSelf());
    game.StepSeconds(2.0);
    EXPECT_TRUE(sat->activeSelf());
}

TEST_F(WindowsGame, StationAndFacilityButtonsOpenTheirWindowsAndReportTheTutorialSteps) {
    // A tutorial that waits for the station button.
    TutorialCore* tutorial = TutorialMgr::Instance().tutorialCtrl.get();
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetIsEnd(false);
    tutorial->SetFeaturesOpenID(static_cast<int>(BaseTutorialState::BuildBuildingMain));
    Tap(main->btnSS.Get());
    EXPECT_EQ(tutorial->FeaturesOpenID(), static_cast<int>(BaseTutorialState::BuildBuilding));
    ASSERT_NE(SSWindow::Instance(), nullptr);
    EXPECT_TRUE(SSWindow::Instance()->hasOpen);
    game.StepSeconds(0.5);
    Tap(SSWindow::Instance()->btnClose.Get());
    game.StepSeconds(0.5);
    EXPECT_FALSE(SSWindow::Instance()->hasOpen);
    // ... and, with the Cloister standing, for the facility button.
    FinishCloister();
    tutorial->SetFeaturesOpenID(static_cast<int>(BaseTutorialState::BuildFacilityMain));
    tutorial->RefreshFeature(false);
    game.Step();
    Tap(main->btnFac.Get());
    ASSERT_NE(FacilityWindow::Instance(), nullptr);
    EXPECT_TRUE(FacilityWindow::Instance()->hasOpen);
    EXPECT_EQ(tutorial->FeaturesOpenID(), static_cast<int>(BaseTutorialState::BuildFacility));
}
