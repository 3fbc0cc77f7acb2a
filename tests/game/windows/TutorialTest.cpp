// The first-start tutorial as a new player meets it: the camera rides the lift, the finger shows the
// station button, a part is ordered, the finger waits for the Cloister and shows the facility button, a
// facility is ordered and the tutorial is over, for good. A restart ends a tutorial left half done.

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"

#include "MinorWindowsFixture.h"
#include "engine/scene/Scene.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/FingerFollow.h"

using namespace minorfix;

namespace {

TutorialCtrl* Ctrl() { return dynamic_cast<TutorialCtrl*>(TutorialMgr::Instance().tutorialCtrl.get()); }

engine::GameObject* MainButton(const char* path) {
    BaseWindow* main = WindowMgr::Instance().allList["MainWindow"].Get();
    engine::Transform* t = main ? main->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

bool FingerOn(const char* path) {
    TutorialCtrl* c = Ctrl();
    engine::GameObject* button = MainButton(path);
    engine::Transform* finger = c ? c->transUI.Get() : nullptr;
    if (!finger || !button || !finger->gameObject().activeInHierarchy()) return false;
    // The finger points at the middle of the button, whatever its pivot.
    engine::Vec3 corners[4];
    engine::ui::RectTransform::Of(*button)->GetWorldCorners(corners);
    engine::Vec3 d = finger->position() - (corners[0] + corners[2]) * 0.5f;
    return finger->parent() == &WindowMgr::Instance().allList["MainWindow"]->transform() &&
           glm::length(d) < 0.5f;
}

// A tutorial whose world has no lift to watch.
class NoLiftTutorial : public TutorialCtrl {
public:
    engine::Transform* FindLift() const override { return nullptr; }
};

void WireNoLiftTutorial() {
    LaunchSteps::AddStartup(StartupRow::Tutorial, 0, "TutorialMgr.Init",
                            [] { TutorialMgr::Instance().Init(std::make_unique<NoLiftTutorial>()); });
}

BuildingInfo* Buildings() { return FactoryMgr::Instance().curFactoryInfo->buildingInfo.get(); }

// A station part ordered as the station window's row does it, with its report.
void OrderFirstPart() {
    for (auto& [id, part] : Buildings()->BuildingItemDataDic) {
        if (!Buildings()->IsCanBuild(part)) continue;
        ASSERT_TRUE(part->StartBuild());
        TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildBuilding);
        return;
    }
    FAIL() << "no part can be built";
}

}  // namespace

TEST(Tutorial, FirstStartWalksThroughEveryStepAndEndsForGood) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    TutorialCtrl* c = Ctrl();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->transUI && c->transWorld && c->transScale)
        << "the three markers are made on a first start";
    EXPECT_EQ(c->GameCount(), 1);
    EXPECT_TRUE(TutorialMgr::Instance().IsInFeature());
    EXPECT_EQ(c->GetCurFeatureType(), BaseTutorialState::FollowUp);
    auto* cam = CameraViewMgr::Instance().cameraCtrl.get();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 standing = cam->InitPos;
    ASSERT_NE(c->liftPlatformView.Get(), nullptr) << "the lift of the alloy platform";
    EXPECT_EQ(cam->transFollow.Get(), c->liftPlatformView.Get());
    EXPECT_FLOAT_EQ(cam->followDistance, 14.0f);
    ASSERT_TRUE(MainButton(TutorialCtrl::kStationButton) && MainButton(TutorialCtrl::kFacilityButton));
    EXPECT_FALSE(MainButton(TutorialCtrl::kStationButton)->activeSelf());
    EXPECT_FALSE(MainButton(TutorialCtrl::kFacilityButton)->activeSelf());
    EXPECT_FALSE(c->transUI->gameObject().activeSelf());

    // Reports of other steps change nothing: no skipping ahead.
    TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildBuilding);
    EXPECT_EQ(c->GetCurFeatureType(), BaseTutorialState::FollowUp);

    // The lift's first run: it rises, unloads and reports the end of the step itself.
    double waited = 0;
    while (c->GetCurFeatureType() == BaseTutorialState::FollowUp && waited < 120.0) {
        game.StepSeconds(0.5);
        waited += 0.5;
    }
    ASSERT_EQ(c->GetCurFeatureType(), BaseTutorialState::BuildBuildingMain) << "after " << waited << " s";
    EXPECT_EQ(cam->transFollow.Get(), nullptr);
    // The ride ends back at the station's standing view, not at the ride's close height.
    game.StepSeconds(3);
    EXPECT_NEAR(cam->CameraPosition().y, standing.y, 0.05f);
    EXPECT_NEAR(glm::length(cam->CameraPosition() - standing), 0, 0.1f);
    game.Step();
    EXPECT_TRUE(MainButton(TutorialCtrl::kStationButton)->activeSelf());
    EXPECT_FALSE(MainButton(TutorialCtrl::kFacilityButton)->activeSelf());
    EXPECT_TRUE(FingerOn(TutorialCtrl::kStationButton))
        << glm::length(c->transUI->position() -
                       MainButton(TutorialCtrl::kStationButton)->transform().position())
        << " " << c->transUI->position().x << "," << c->transUI->position().y << " btn "
        << MainButton(TutorialCtrl::kStationButton)->transform().position().x << ","
        << MainButton(TutorialCtrl::kStationButton)->transform().position().y << " follow "
        << (c->transUI->gameObject().GetComponent<FingerFollow>() != nullptr) << " parent "
        << (c->transUI->parent() == &WindowMgr::Instance().allList["MainWindow"]->transform());
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::BaseTutorial::FeaturesOpenIDKey("BaseTutorialState"), -1), 1);

    ASSERT_TRUE(game.TapUI(MainWindowPath() + "/Root/Button/BtnCar"));
    EXPECT_EQ(c->GetCurFeatureType(), BaseTutorialState::BuildBuilding);
    EXPECT_FALSE(c->transUI->gameObject().activeSelf());

    OrderFirstPart();
    WindowMgr::Instance().CloseWindow("SSWindow");  // the player closes the station list
    game.StepSeconds(0.5);
    EXPECT_EQ(c->GetCurFeatureType(), BaseTutorialState::BuildFacilityMain);
    EXPECT_FALSE(MainButton(TutorialCtrl::kFacilityButton)->activeSelf()) << "the Cloister is not complete";
    EXPECT_FALSE(c->transUI->gameObject().activeSelf());

    // The Cloister's parts complete (from the developer panel: no worker has landed in this build).
    int guard = 0;
    while (!Buildings()->IsBuildingTypeUnLockAll(BuildingType::Cloister, true) && guard++ < 100)
        Buildings()->UnLockFirst();
    ASSERT_TRUE(Buildings()->IsBuildingTypeUnLockAll(BuildingType::Cloister, true));
    game.Step();
    EXPECT_TRUE(MainButton(TutorialCtrl::kFacilityButton)->activeSelf());
    EXPECT_TRUE(FingerOn(TutorialCtrl::kFacilityButton));

    ASSERT_TRUE(game.TapUI(MainWindowPath() + "/Root/Button/BtnFac"));
    EXPECT_EQ(c->GetCurFeatureType(), BaseTutorialState::BuildFacility);
    // The facility row's report after a facility was ordered.
    if (TutorialMgr::Instance().IsFeaturesOpen(BaseTutorialState::BuildFacility))
        TutorialMgr::Instance().FeatureEnd();
    EXPECT_FALSE(TutorialMgr::Instance().IsInFeature());
    EXPECT_FALSE(c->transUI->gameObject().activeSelf());
    for (int s = 0; s <= 4; ++s) EXPECT_TRUE(c->IsFeaturesOpen(static_cast<BaseTutorialState>(s)));

    ASSERT_TRUE(RestartMinor(game));
    c = Ctrl();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsInFeature());
    EXPECT_EQ(c->GameCount(), 1) << "a finished tutorial counts no more starts";
    EXPECT_FALSE(c->transUI) << "no markers once it is over";
    EXPECT_EQ(CameraViewMgr::Instance().cameraCtrl->transFollow.Get(), nullptr);
    EXPECT_NEAR(glm::length(CameraViewMgr::Instance().cameraCtrl->CameraPosition() - standing), 0, 1e-3f)
        << "a restart shows the same standing view";
}

TEST(Tutorial, AHalfDoneTutorialIsOverAtTheNextStartAndStaysOver) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game, false, WireNoLiftTutorial));
    // No lift to watch: the first step hands over to the station button at once.
    EXPECT_EQ(Ctrl()->GetCurFeatureType(), BaseTutorialState::BuildBuildingMain);
    EXPECT_TRUE(game.HasLog("no lift platform to follow"));
    EXPECT_TRUE(MainButton(TutorialCtrl::kStationButton)->activeSelf());

    ASSERT_TRUE(RestartMinor(game));
    TutorialCtrl* c = Ctrl();
    EXPECT_EQ(c->GameCount(), 2);
    EXPECT_TRUE(c->IsEnd());
    EXPECT_FALSE(TutorialMgr::Instance().IsInFeature());
    EXPECT_EQ(c->FeaturesOpenID(), 1) << "the step reached is kept";
    EXPECT_FALSE(c->transUI);
    EXPECT_TRUE(MainButton(TutorialCtrl::kStationButton)->activeSelf()) << "buttons keep the asset's look";
    EXPECT_TRUE(MainButton(TutorialCtrl::kFacilityButton)->activeSelf());
    c->CheckFeatureNext(BaseTutorialState::BuildBuildingMain);
    EXPECT_EQ(c->FeaturesOpenID(), 1) << "an ended tutorial takes no reports";

    ASSERT_TRUE(RestartMinor(game));
    EXPECT_EQ(Ctrl()->GameCount(), 2);
    EXPECT_TRUE(Ctrl()->IsEnd());
}

// A saved step before the first or past the last: no step would ever end the tutorial there.
class TutorialDamagedStep : public ::testing::TestWithParam<int> {};

TEST_P(TutorialDamagedStep, StartsFromTheFirstStep) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    // As if the tutorial had never run, but with a step number no step has.
    LocalSave::SetInt(SaveKeys::BaseTutorial::GameCount, 0);
    LocalSave::SetInt(SaveKeys::BaseTutorial::FeaturesOpenIDKey("BaseTutorialState"), GetParam());
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_TRUE(game.HasLog("is not a step"));
    ASSERT_NE(Ctrl(), nullptr);
    EXPECT_TRUE(Ctrl()->IsInFeature());
    EXPECT_EQ(Ctrl()->GetCurFeatureType(), BaseTutorialState::FollowUp);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialDamagedStep, ::testing::Values(-7, 5, 1000));
