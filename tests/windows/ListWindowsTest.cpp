// The station and facility windows in the real game: rows against the model, taps on Build, the
// queue's limits and the advertisement for one more slot, and taps that can no longer succeed.

#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Scene.h"
#include "framework/msg/Send.h"
#include "framework/util/ObjectPool.h"
#include "model/building/BuildingData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/BuildUIPresenter.h"
#include "windows/BuildUIView.h"
#include "windows/FacilityWindow.h"
#include "windows/SSWindow.h"
#include "windows/WindowsGameFixture.h"
#include "windows/ZoMsgTipWindow.h"

namespace {

class ListWindows : public WindowsGame {
protected:
    SSWindow* OpenStation() {
        game.StepSeconds(0.5);  // a window that is closing still covers the screen
        Tap(main->btnSS.Get());
        game.StepSeconds(0.5);
        return SSWindow::Instance();
    }
    FacilityWindow* OpenFacilities() {
        game.StepSeconds(0.5);
        Tap(main->btnFac.Get());
        game.StepSeconds(0.5);
        return FacilityWindow::Instance();
    }
    static std::string Text(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    // "Build X first" or "Upgrade X first" with some X.
    static bool Named(const std::string& s) {
        auto named = [&](const std::string& head) {
            const std::string tail = " first";
            return s.size() > head.size() + tail.size() && s.rfind(head, 0) == 0 &&
                   s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        };
        return named("Build ") || named("Upgrade ");
    }
    static std::string TipText() {
        ZoMsgTipWindow* tip = ZoMsgTipWindow::Instance();
        return tip && tip->hasOpen ? Text(tip->txtTitle) : "<no tip>";
    }
    // The builds whose overlay panel is out of the pool now.
    static std::vector<BuildItemData*> ShownOverlays() {
        std::vector<BuildItemData*> out;
        for (BuildUIView* v :
             ObjectPool::Instance().poolTrans->gameObject().GetComponentsInChildren<BuildUIView>(false))
            if (v->buildUI) out.push_back(v->buildUI->buildItemData);
        return out;
    }
    FacilityUIView* RowOf(FacilityWindow* w, FacilityData* f) {
        for (auto& r : w->itemProxyList)
            if (r->FacilityData == f) return r.get();
        return nullptr;
    }
    // The first shown row that can be built now and is not queued.
    BuildingUIView* BuildableRow(SSWindow* w) {
        for (BuildingUIView* r : w->buildingUIViews)
            if (r->BuildingData && Buildings()->IsCanBuild(r->BuildingData)) return r;
        return nullptr;
    }
};

// Without videos (--ads off) nothing that costs one is offered.
class ListWindowsWithoutVideos : public ListWindows {
protected:
    std::vector<std::string> BootArgs() const override { return {"--lang", "en", "--ads", "off"}; }
};

}  // namespace

TEST_F(ListWindows, StationRowsFollowTheOfferedPartsUnderTheirBuildings) {
    SSWindow* w = OpenStation();
    ASSERT_NE(w, nullptr);
    // Display order: for each building with offered parts, its subtitle then its parts in model order.
    std::vector<std::string> expected, shown;
    for (const auto& [building, parts] : Buildings()->BuildingItemDataDicUseful) {
        if (parts.empty()) continue;
        expected.push_back("S:" + building->config->Name);
        for (auto* p : parts) expected.push_back("P:" + std::to_string(p->RowIndex()));
    }
    std::vector<std::pair<int, std::string>> bySibling;
    for (auto* s : w->subTitleUIViews)
        bySibling.push_back({s->transform->GetSiblingIndex(), "S:" + s->buildingData->config->Name});
    for (auto* r : w->buildingUIViews)
        bySibling.push_back(
            {r->Trans->GetSiblingIndex(), "P:" + std::to_string(r->BuildingData->RowIndex())});
    std::sort(bySibling.begin(), bySibling.end());
    for (auto& [i, name] : bySibling) shown.push_back(name);
    EXPECT_EQ(shown, expected);
    ASSERT_FALSE(w->buildingUIViews.empty());

    // States: buildable rows read "Build" in green with no lock; the others are dimmed with a padlock and
    // name what they wait for.
    for (BuildingUIView* r : w->buildingUIViews) {
        bool can = r->BuildingData->IsCanBuild();
        EXPECT_EQ(Text(r->txtState), "Build");
        EXPECT_EQ(r->goLock->activeSelf(), !can) << r->BuildingData->RowIndex();
        EXPECT_EQ(r->goBtnLock->activeSelf(), !can) << r->BuildingData->RowIndex();
        EXPECT_EQ(r->btnColorStr, can ? "#14C819" : BuildItemUIView::kLockedColor);
        if (!can) {
            EXPECT_TRUE(Named(Text(r->txtLock))) << Text(r->txtLock);
        }
    }
    // "new" shows once per part: a buildable part's marker is on now and off on the next opening.
    BuildingUIView* first = BuildableRow(w);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->goNew->activeSelf());
    BuildingItemData* part = first->BuildingData;
    w->CloseWindow();
    game.StepSeconds(0.5);
    w = OpenStation();
    for (BuildingUIView* r : w->buildingUIViews)
        if (r->BuildingData == part) {
            EXPECT_FALSE(r->goNew->activeSelf());
        }
}

TEST_F(ListWindows, TapOnBuildStartsThePartOnceAndTheFullQueueClosesTheWindow) {
    SSWindow* w = OpenStation();
    BuildingUIView* row = BuildableRow(w);
    ASSERT_NE(row, nullptr);
    BuildingItemData* part = row->BuildingData;
    Tap(row->btnBuild.Get());
    ASSERT_EQ(Buildings()->ListSchedule.size(), 1u);
    EXPECT_EQ(Buildings()->ListSchedule[0], part);
    // One permanent slot: the start filled it, so the window closed itself.
    game.StepSeconds(0.5);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(Buildings()->ListSchedule.size(), 1u) << "a second tap on the way out queues nothing";

    // Reopened, the part's row reads as under construction and cannot be tapped again.
    w = OpenStation();
    for (BuildingUIView* r : w->buildingUIViews)
        if (r->BuildingData == part) {
            EXPECT_NE(Text(r->txtState), "Build");
            EXPECT_EQ(r->btnColorStr, "#457BFF");
            EXPECT_FALSE(r->btnBuild->interactable());
            r->OnBtnBuildClick();
            r->OnBtnBuildClick();
        }
    EXPECT_EQ(Buildings()->ListSchedule.size(), 1u);
    EXPECT_EQ(game.CountLog("is queued already; tap ignored"), 2);
    // The queue panel shows the part in slot 0 with the permanent text, locks on the other slots.
    ASSERT_EQ(w->schedule->viewList.size(), 4u);
    auto* slot0 = static_cast<BuildingScheduleView*>(w->schedule->viewList[0].get());
    EXPECT_EQ(slot0->curData, part);
    EXPECT_TRUE(slot0->imgIcon->gameObject().activeSelf());
    EXPECT_EQ(Text(slot0->txtContinued), "Permanent");
    EXPECT_TRUE(w->schedule->viewList[1]->transLock->activeSelf());
    EXPECT_TRUE(w->schedule->viewList[1]->btnAdd->gameObject().activeSelf());
}

TEST_F(ListWindows, FullQueueOffersASlotVideoAndFourQueuedShowQueueMax) {
    OpenStationBuildings();
    ASSERT_GE(BuildableParts(), 4);
    SSWindow* w = OpenStation();
    Tap(BuildableRow(w)->btnBuild.Get());
    w = OpenStation();
    ASSERT_TRUE(w->hasOpen);
    BuildingUIView* next = BuildableRow(w);
    ASSERT_NE(next, nullptr);
    BuildingItemData* part = next->BuildingData;
    next->OnBtnBuildClick();
    ASSERT_TRUE(AdsWindow::IsShowing(ADRewardType::Schedule));
    EXPECT_EQ(Buildings()->ListSchedule.size(), 1u) << "nothing queued before the reward";
    std::function<void()> granted = OfferedAction();
    ASSERT_TRUE(granted);
    granted();
    game.Step();
    EXPECT_EQ(Buildings()->GetQueueInfoNum(), 1);
    ASSERT_EQ(Buildings()->ListSchedule.size(), 2u);
    EXPECT_EQ(Buildings()->ListSchedule[1], part);
    // The opened slot counts down on the panel: 300 s, minus what has passed.
    auto* slot1 = w->schedule->viewList[1].get();
    EXPECT_TRUE(slot1->txtContinued->gameObject().activeSelf());
    game.StepSeconds(5.0);
    EXPECT_EQ(Text(slot1->txtContinued).substr(0, 3), "04:");

    // With four queued, a further tap only tips "Queue Max".
    for (int i = 0; i < 2; ++i) {
        Buildings()->AddScheduleQueue();
        BuildingUIView* r = BuildableRow(w);
        ASSERT_NE(r, nullptr);
        r->OnBtnBuildClick();
    }
    ASSERT_EQ(Buildings()->ListSchedule.size(), 4u);
    Buildings()->AddScheduleQueue();
    if (AdsWindow* ads = AdsWindow::Instance(); ads->hasOpen) ads->CloseWindow();
    BuildingUIView* spare = nullptr;
    for (BuildingUIView* r : w->buildingUIViews)
        if (!Buildings()->IsInSchedule(r->BuildingData)) spare = r;
    ASSERT_NE(spare, nullptr);
    spare->OnBtnBuildClick();
    EXPECT_EQ(Tips("Queue Max"), 1);
    EXPECT_FALSE(AdsWindow::IsShowing(ADRewardType::Schedule));
    EXPECT_EQ(Buildings()->ListSchedule.size(), 4u);
}

TEST_F(ListWindows, ARowWhosePartWasFinishedMeanwhileQueuesNothing) {
    OpenStationBuildings();
    SSWindow* w = OpenStation();
    BuildingUIView* row = BuildableRow(w);
    ASSERT_NE(row, nullptr);
    // Finished behind the window's back (the developer panel, another device's save, ...).
    row->BuildingData->BuildAll();
    game.ClearLogs();
    row->OnBtnBuildClick();
    EXPECT_TRUE(Buildings()->ListSchedule.empty());

    // A video granted for a part that can no longer be built keeps the slot and queues nothing.
    Tap(BuildableRow(w)->btnBuild.Get());
    w = OpenStation();
    BuildingUIView* other = BuildableRow(w);
    ASSERT_NE(other, nullptr);
    BuildingItemData* part = other->BuildingData;
    other->OnBtnBuildClick();
    std::function<void()> granted = OfferedAction();
    ASSERT_TRUE(granted);
    part->BuildAll();
    granted();
    EXPECT_EQ(Buildings()->GetQueueInfoNum(), 1);
    EXPECT_EQ(Buildings()->ListSchedule.size(), 1u);
    EXPECT_GT(game.CountLog("cannot be queued now"), 0);
}

TEST_F(ListWindows, FacilityRowsSortBuildableFirstThenLevelThenIndexAndShowTheirCosts) {
    // Give the facilities different levels so every key of the order matters.
    auto& list = Facilities()->FacilityDataList;
    ASSERT_GE(list.size(), 3u);
    list[1]->SetLevel(2);
    FacilityWindow* w = OpenFacilities();
    ASSERT_NE(w, nullptr);
    std::vector<FacilityData*> shown;
    for (auto& r : w->itemProxyList)
        if (r->FacilityData) shown.push_back(r->FacilityData);
    ASSERT_EQ(shown.size(), list.size());
    for (size_t i = 1; i < shown.size(); ++i) {
        FacilityData *a = shown[i - 1], *b = shown[i];
        bool ordered = a->IsCanBuild() != b->IsCanBuild() ? a->IsCanBuild()
                       : a->Level() != b->Level()         ? a->Level() < b->Level()
                                                          : a->RefData->Index < b->RefData->Index;
        EXPECT_TRUE(ordered) << a->RefData->Tittle << " before " << b->RefData->Tittle;
    }
    // Sibling order is the display order.
    for (size_t i = 1; i < w->itemProxyList.size(); ++i)
        EXPECT_LT(w->itemProxyList[i - 1]->Trans->GetSiblingIndex(),
                  w->itemProxyList[i]->Trans->GetSiblingIndex());
    for (auto& r : w->itemProxyList) {
        FacilityData* f = r->FacilityData;
        size_t costs = f->GetBuildItem()->BuildCurrencyTypeList.size();
        for (size_t i = 0; i < r->matUIViews.size(); ++i)
            EXPECT_EQ(r->matUIViews[i]->gameObject->activeSelf(), i < costs) << f->RefData->Tittle;
        EXPECT_EQ(Text(r->txtState), f->Level() == 0 ? "Build" : "Upgrade");
        EXPECT_EQ(r->txtLv->gameObject().activeSelf(), f->Level() > 0);
        if (f->Level() == 2) {
            EXPECT_EQ(Text(r->txtLv), "Lv2");
        }
        if (!r->goLock->activeSelf()) continue;
        if (!f->IsMaxLevel() && f->IsPreBuildUnLock() && f->RefData->Index == 1) {
            EXPECT_EQ(Text(r->txtLock), "Finish all Lv" + std::to_string(f->Level()) + " items");
        }
    }
}

TEST_F(ListWindows, FacilityTapStartsTheLevelAndADoubleTapQueuesItOnce) {
    FinishCloister();
    FacilityWindow* w = OpenFacilities();
    FacilityUIView* row = nullptr;
    for (auto& r : w->itemProxyList)
        if (r->FacilityData && r->FacilityData->IsCanBuild()) row = r.get();
    ASSERT_NE(row, nullptr);
    FacilityData* f = row->FacilityData;
    row->OnBtnBuildClick();
    row->OnBtnBuildClick();
    ASSERT_EQ(Facilities()->ListSchedule.size(), 1u);
    EXPECT_EQ(Facilities()->ListSchedule[0], f);
    game.Step();
    EXPECT_EQ(row->btnColorStr, "#457BFF");
}

TEST_F(ListWindows, MoreHintsPointAtBuildableRowsOutOfSight) {
    OpenStationBuildings();
    SSWindow* w = OpenStation();
    ASSERT_TRUE(w->hasOpen);
    game.StepSeconds(0.4);
    // At the top: the buildable frames of the later buildings wait below the fold.
    bool below = false;
    for (BuildingUIView* r : w->buildingUIViews)
        below |= r->scrollInState == ScrollInState::Down && Buildings()->IsCanBuild(r->BuildingData);
    EXPECT_EQ(w->transMoreDown->activeSelf(), below);
    EXPECT_FALSE(w->transMoreUp->activeSelf());
    // Scrolled to the end: the Cloister's buildable equipment is above.
    w->scrollRect->SetVerticalNormalizedPosition(0.0f);
    w->scrollRect->StopMovement();
    engine::ui::UpdateCanvases();
    w->RefreshUpDown();
    bool above = false;
    for (BuildingUIView* r : w->buildingUIViews)
        above |= r->scrollInState == ScrollInState::Up && Buildings()->IsCanBuild(r->BuildingData);
    EXPECT_TRUE(above);
    EXPECT_TRUE(w->transMoreUp->activeSelf());
}

TEST_F(ListWindows, AFacilityQueuedBehindTheCurrentBuildHasNoOverlayAndReadsQueuingUntilItsTurn) {
    FinishCloister();
    std::vector<FacilityData*> can;
    for (FacilityData* f : Facilities()->FacilityDataList)
        if (f->IsCanBuild()) can.push_back(f);
    ASSERT_GE(can.size(), 2u);
    FacilityData* first = can[0];
    FacilityData* second = can[1];
    ASSERT_TRUE(first->StartBuild());
    Facilities()->AddScheduleQueue();  // the slot a video gives
    ASSERT_TRUE(second->StartBuild());
    game.Step(2);
    ASSERT_EQ(World()->GetBuildData(), first);
    // One panel, over the build the workers supply: no "Complete Now" on a build nobody works on.
    EXPECT_EQ(ShownOverlays(), std::vector<BuildItemData*>{first->GetBuildItem()});
    FacilityWindow* w = OpenFacilities();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(RowOf(w, first)->txtState), "Under Construction");
    EXPECT_TRUE(RowOf(w, first)->goUpgrade->activeSelf());
    EXPECT_EQ(Text(RowOf(w, second)->txtState), "Queuing");
    EXPECT_FALSE(RowOf(w, second)->goUpgrade->activeSelf());
    EXPECT_FALSE(RowOf(w, second)->btnBuild->interactable());

    // The first done, the second is worked on: its overlay opens and its row says so.
    first->GetBuildItem()->BuildComplete();
    game.Step(2);
    ASSERT_EQ(World()->GetBuildData(), second);
    EXPECT_EQ(ShownOverlays(), std::vector<BuildItemData*>{second->GetBuildItem()});
    EXPECT_EQ(Text(RowOf(w, second)->txtState), "Under Construction");
}

TEST_F(ListWindows, NoBlankRowShowsAfterOpeningScrollingAndReopening) {
    // Everything visible under the list's content is a heading or a row the window filled.
    auto expectOnlyFilledRows = [this](SSWindow* w, const char* when) {
        std::set<engine::GameObject*> filled;
        for (SubTitleUIView* s : w->subTitleUIViews) filled.insert(s->gameObject.Get());
        for (BuildingUIView* r : w->buildingUIViews) {
            filled.insert(r->ItemGO.Get());
            EXPECT_FALSE(Text(r->txtTittle).empty()) << when;
        }
        int visible = 0;
        for (engine::Transform* c : w->contentRect->transform().children()) {
            if (!c->gameObject().activeInHierarchy()) continue;
            ++visible;
            EXPECT_TRUE(filled.count(&c->gameObject())) << when << ": " << c->gameObject().name();
        }
        EXPECT_EQ(visible, static_cast<int>(filled.size())) << when;
        EXPECT_GT(w->buildingUIViews.size(), 0u) << when;
        // The pool holds rows for the whole world; the spare ones wait hidden.
        EXPECT_GT(w->buildingUIViewsAll.size(), w->buildingUIViews.size()) << when;
    };
    SSWindow* w = OpenStation();
    ASSERT_TRUE(w && w->hasOpen);
    expectOnlyFilledRows(w, "first opening");

    // Scrolled to the end, the last row sits at the bottom of the view, not above blank space.
    w->scrollRect->SetVerticalNormalizedPosition(0.0f);
    w->scrollRect->StopMovement();
    game.StepSeconds(0.5);
    expectOnlyFilledRows(w, "scrolled to the end");
    engine::Vec3 view[4], last[4];
    w->viewportRect->GetWorldCorners(view);
    engine::ui::RectTransform::Of(*w->buildingUIViews.back()->ItemGO)->GetWorldCorners(last);
    EXPECT_NEAR(last[0].y, view[0].y, 30.0f) << "the list ends with its last row";

    // Reopened with fewer offered parts than when it was left at its end: the view comes back onto rows.
    w->CloseWindow();
    OpenStationBuildings();
    w = OpenStation();
    game.StepSeconds(0.5);
    expectOnlyFilledRows(w, "reopened");
    float v = w->scrollRect->verticalNormalizedPosition();
    EXPECT_GE(v, -0.01f);
    EXPECT_LE(v, 1.01f);
}

TEST_F(ListWindows, ALockedRowsTapSaysWhatItWaitsForAndQueuesNothing) {
    FinishCloister();
    SSWindow* w = OpenStation();
    // The ring support waits for the energy bar lift; the workshop's equipment for its own structure.
    std::string lift =
        Facilities()->GetFacilityDataByFacilityType(FacilityType::EnergyBarPoint)->RefData->Tittle;
    BuildingUIView* waitsForLift = nullptr;
    BuildingUIView* waitsForPart = nullptr;
    for (BuildingUIView* r : w->buildingUIViews) {
        if (r->BuildingData->IsCanBuild()) continue;
        if (!r->BuildingData->IsPreBuildUnLock())
            waitsForLift = waitsForLift ? waitsForLift : r;
        else
            waitsForPart = waitsForPart ? waitsForPart : r;
    }
    ASSERT_NE(waitsForLift, nullptr);
    EXPECT_EQ(Text(waitsForLift->txtLock), "Build " + lift + " first");
    Tap(waitsForLift->btnBuild.Get());
    EXPECT_EQ(TipText(), "Build " + lift + " first");
    if (waitsForPart) {
        Tap(waitsForPart->btnBuild.Get());
        EXPECT_TRUE(Named(TipText())) << TipText();
    }
    EXPECT_TRUE(Buildings()->ListSchedule.empty());
    EXPECT_TRUE(w->hasOpen) << "a refused tap keeps the list open";

    // A facility waiting for others to catch up names one of them; its tap queues nothing either.
    w->CloseWindow();
    Facilities()->FacilityDataList[0]->SetLevel(1);
    FacilityWindow* fw = OpenFacilities();
    FacilityUIView* ahead = RowOf(fw, Facilities()->FacilityDataList[0]);
    ASSERT_NE(ahead, nullptr);
    ASSERT_FALSE(ahead->FacilityData->IsCanBuild());
    EXPECT_TRUE(ahead->goBtnLock->activeSelf());
    EXPECT_EQ(ahead->btnColorStr, BuildItemUIView::kLockedColor);
    game.StepSeconds(2.5);     // the earlier tip has gone
    ahead->OnBtnBuildClick();  // sorted below the fold
    game.Step(2);
    EXPECT_NE(TipText(), "<no tip>");
    EXPECT_EQ(TipText(), Text(ahead->txtLock));
    EXPECT_TRUE(Facilities()->ListSchedule.empty());
}

TEST_F(ListWindowsWithoutVideos, NoSlotOrCompletionIsOfferedAndAFullQueueTipsQueueMax) {
    OpenStationBuildings();
    SSWindow* w = OpenStation();
    ASSERT_GT(w->schedule->viewList.size(), 1u);
    for (size_t i = 1; i < w->schedule->viewList.size(); ++i) {
        EXPECT_TRUE(w->schedule->viewList[i]->transLock->activeSelf()) << "slot " << i;
        EXPECT_FALSE(w->schedule->viewList[i]->btnAdd->gameObject().activeSelf()) << "slot " << i;
    }
    Tap(BuildableRow(w)->btnBuild.Get());
    ASSERT_EQ(Buildings()->ListSchedule.size(), 1u);
    w = OpenStation();
    BuildingUIView* next = BuildableRow(w);
    ASSERT_NE(next, nullptr);
    next->OnBtnBuildClick();
    EXPECT_EQ(Tips("Queue Max"), 1);
    EXPECT_FALSE(AdsWindow::IsShowing(ADRewardType::Schedule));
    EXPECT_EQ(Buildings()->ListSchedule.size(), 1u);

    // The build's overlay has no "Complete Now", and neither offer opens the ads window.
    game.Step(2);
    auto* overlay = engine::Scene::Current().FindObjectOfType<BuildUIView>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->btnBoost->gameObject().activeSelf());
    for (ADRewardType t : {ADRewardType::CompleteBuild, ADRewardType::Schedule}) {
        AdsWindow::OpenWindow(t, [] { ADD_FAILURE() << "granted without a video"; });
        game.Step(1);
        EXPECT_FALSE(AdsWindow::Instance()->hasOpen) << EnumName(t);
    }
}
