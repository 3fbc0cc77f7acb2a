#pragma once
// A booted game with the main window open, and taps on window controls found through the windows'
// own fields (rows are copies with one name, so they are tapped where they are on the screen).

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "support/TestGame.h"
#include "windows/AdsHooks.h"
#include "windows/GameUiHooks.h"
#include "windows/MainWindow.h"
#include "windows/RevealWindow.h"

class WindowsGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A save whose first-start tutorial is done: these tests drive the windows themselves.
        game.SetWiring(
            [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
        ASSERT_TRUE(game.Boot({"--lang", "en"}));  // texts compared with their English keys
        ASSERT_TRUE(game.StepUntilReady());
        game.StepSeconds(1.0);  // past the main window's fade-in, which takes no taps
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->hasOpen);
        // The ads window: records the offer; the test grants it by running `granted`.
        AdsHooks::Instance().openAdsWindow = [this](int32_t type, std::function<void()> success) {
            offers.push_back(type);
            granted = std::move(success);
        };
        GameUiHooks::Instance().showTip = [this](const std::string& key) { tips.push_back(key); };
    }

    FactoryInfo* World() { return FactoryMgr::Instance().curFactoryInfo; }
    BuildingInfo* Buildings() { return World()->buildingInfo.get(); }
    FacilityInfo* Facilities() { return World()->facilityInfo.get(); }

    // Finishes the Cloister, which opens the station's next buildings and the first facilities.
    void FinishCloister() {
        for (BuildingItemData* p : Buildings()->BuildingItemDataList)
            if (p->RefData->BuildingType == BuildingType::Cloister && p->RefData->IsInfrastructure)
                p->BuildAll();
        Buildings()->CheckGrade();
        Buildings()->RefreshUsefulData();
    }
    // The Cloister's structure and the facilities the next buildings wait for: four parts to order.
    void OpenStationBuildings() {
        FinishCloister();
        for (FacilityType t :
             {FacilityType::EnergyBarPoint, FacilityType::PressingMachine, FacilityType::Portal})
            if (FacilityData* f = Facilities()->GetFacilityDataByFacilityType(t)) f->BuildAll();
        for (BuildingItemData* p : Buildings()->BuildingItemDataList)
            if (p->RefData->BuildingType == BuildingType::Ring_support) p->BuildAll();
        Buildings()->CheckGrade();
        Buildings()->RefreshUsefulData();
        CloseReveal();
    }
    // The portal's new level brings a worker, presented by the reveal window: closed as a player does.
    void CloseReveal() {
        game.StepSeconds(0.5);
        RevealWindow* reveal = RevealWindow::Instance();
        if (!reveal || !reveal->hasOpen) return;
        Tap(reveal->btnClose.Get());
        game.StepSeconds(0.5);
    }
    int BuildableParts() {
        int n = 0;
        for (BuildingItemData* p : Buildings()->BuildingItemDataList) n += Buildings()->IsCanBuild(p) ? 1 : 0;
        return n;
    }

    // A finger on the middle of a control as the last frame laid it out.
    void Tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        engine::ui::UpdateCanvases();
        auto* rt = engine::ui::RectTransform::Of(c->gameObject());
        ASSERT_NE(rt, nullptr);
        engine::Vec3 k[4];
        rt->GetWorldCorners(k);
        game.TapWorld({(k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2});
        game.Step(2);
    }
    void Tap(engine::GameObject* go) { Tap(go ? engine::ui::RectTransform::Of(*go) : nullptr); }

    TestGame game;
    MainWindow* main = nullptr;
    std::vector<int32_t> offers;
    std::function<void()> granted;
    std::vector<std::string> tips;
};
