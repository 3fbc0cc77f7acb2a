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
#include "windows/AdsWindow.h"
#include "windows/MainWindow.h"
#include "windows/RevealWindow.h"

class WindowsGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A save whose first-start tutorial is done: these tests drive the windows themselves.
        game.SetWiring(
            [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
        ASSERT_TRUE(game.Boot(BootArgs()));
        ASSERT_TRUE(game.StepUntilReady());
        game.StepSeconds(1.0);  // past the main window's fade-in, which takes no taps
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->hasOpen);
    }

    // Texts are compared with their English keys.
    virtual std::vector<std::string> BootArgs() const { return {"--lang", "en"}; }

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
    // What the requester of the offer the ads window shows gets once a video was watched (the test runs
    // it in place of the video); null with no offer.
    static std::function<void()> OfferedAction() {
        AdsWindow* w = AdsWindow::Instance();
        return w && w->hasOpen ? w->action : nullptr;
    }
    // How often the tip of `key` was shown.
    int Tips(const std::string& key) const { return game.CountLog("Tip: " + key); }

    TestGame game;
    MainWindow* main = nullptr;
};
