// The main window in the real game: progress, markers, the next-world button and the satellite timer,
// driven by taps and the model's messages.

#include <gtest/gtest.h>

#include "framework/msg/Send.h"
#include "framework/window/WindowMgr.h"
#include "windows/FacilityWindow.h"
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
    bool showing = true;
    GameUiHooks::Instance().goldWindowIsShow = [&] { return showing; };
    game.StepSeconds(200.0);
    EXPECT_FALSE(sat->activeSelf());
    showing = false;

    // A tutorial step freezes it too.
    bool inTutorial = true;
    GameUiHooks::Instance().isInFeature = [&] { return inTutorial; };
    game.StepSeconds(200.0);
    EXPECT_FALSE(sat->activeSelf());
    inTutorial = false;
    game.StepSeconds(119.0);
    EXPECT_FALSE(sat->activeSelf());
    game.StepSeconds(2.0);
    EXPECT_TRUE(sat->activeSelf());
}

TEST_F(WindowsGame, StationAndFacilityButtonsOpenTheirWindowsAndReportTheTutorialSteps) {
    std::vector<int32_t> steps;
    GameUiHooks::Instance().checkFeatureNext = [&](int32_t s) { steps.push_back(s); };
    Tap(main->btnSS.Get());
    ASSERT_NE(SSWindow::Instance(), nullptr);
    EXPECT_TRUE(SSWindow::Instance()->hasOpen);
    game.StepSeconds(0.5);
    Tap(SSWindow::Instance()->btnClose.Get());
    game.StepSeconds(0.5);
    EXPECT_FALSE(SSWindow::Instance()->hasOpen);
    Tap(main->btnFac.Get());
    ASSERT_NE(FacilityWindow::Instance(), nullptr);
    EXPECT_TRUE(FacilityWindow::Instance()->hasOpen);
    EXPECT_EQ(steps,
              (std::vector<int32_t>{GameUiHooks::kBuildBuildingMain, GameUiHooks::kBuildFacilityMain}));
}
