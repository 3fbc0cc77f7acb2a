// The build overlay above the current build and the queue slots' countdown texts, driven through the
// model as the world views drive them; where the overlay lands on screens of two sizes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "framework/msg/Send.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "windows/BuildUIPresenter.h"
#include "windows/ScheduleView.h"
#include "windows/WindowsGameFixture.h"

namespace {

// Stands in for a building view: follows the messages the world views turn into overlay calls.
class OverlayOwner {
public:
    BuildUIPresenter ui;
    int checkBuildEnds = 0;
    OverlayOwner() {
        Send::RegisterMsg(SendType::BuildCurrencyChange, BroadcastCallBack(this, &OverlayOwner::OnCurrency));
        Send::RegisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &OverlayOwner::OnEnd));
    }
    ~OverlayOwner() {
        if (!Send::HasInstance()) return;
        Send::UnregisterMsg(SendType::BuildCurrencyChange,
                            BroadcastCallBack(this, &OverlayOwner::OnCurrency));
        Send::UnregisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &OverlayOwner::OnEnd));
    }
    void OnCurrency(const MsgArgs&) { ui.RefreshCurrency(); }
    void OnEnd(const MsgArgs&) { ++checkBuildEnds; }
};

BuildUIPresenter::Anchor At(engine::Vec3 p) {
    return {[p] { return p; }, [p] { return p + engine::Vec3(0, 1, 0); }};
}

}  // namespace

TEST_F(WindowsGame, OverlayCountsUpAsMaterialsAreCreditedThenHandsItsPanelBack) {
    BuildingItemData* part = nullptr;
    for (BuildingItemData* p : Buildings()->BuildingItemDataList)
        if (p->IsCanBuild()) part = p;
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->StartBuild());
    ASSERT_NE(World()->GetBuildData(), nullptr);
    BuildItemData* item = part->BuildItemData.get();
    ASSERT_EQ(item->State(), BuildingState::Building);

    OverlayOwner owner;
    owner.ui.SetData(item, At({1, 2, 3}));
    ASSERT_TRUE(owner.ui.IsShown());
    BuildUIView* view = owner.ui.buildUIView.Get();
    EXPECT_EQ(view->worldAnchor, engine::Vec3(1, 2, 3));
    EXPECT_TRUE(view->contentGO->activeSelf());
    EXPECT_FALSE(view->scheduleGO->activeSelf());
    size_t mats = 0;
    for (EnumCurrencyType t : item->BuildCurrencyTypeList) mats += t != EnumCurrencyType::None;
    size_t shownRows = 0;
    for (auto& r : view->itemProxyList) shownRows += r->ItemGO->activeSelf();
    EXPECT_EQ(shownRows, mats);
    ResItem* row = view->itemProxyList[0].get();
    EnumCurrencyType type = row->CurrencyType;
    BuildCurrencyData* need = item->GetCurrencyData(type);
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(row->txtDes->text(), "0/" + std::to_string(need->CostCount));
    EXPECT_EQ(row->imgIcon->spritePath(), "Atlas/UI/Material_w1/" + EnumName(type));

    // Two units land: the row and the fill follow (the fill eases in over 0.1 s).
    need->AddTaskCount(2);
    item->AddCurrency(type, 2, {});
    EXPECT_EQ(row->txtDes->text(), "2/" + std::to_string(need->CostCount));
    game.StepSeconds(0.3);
    EXPECT_NEAR(view->imgFill->fillAmount(), item->GetProgress(), 1e-4);
    EXPECT_GT(view->imgFill->fillAmount(), 0.0f);

    // The timer face, then hidden: the panel goes back to the pool with its timer bar at 0.
    owner.ui.ShowBuildUI();
    EXPECT_FALSE(view->contentGO->activeSelf());
    EXPECT_TRUE(view->scheduleGO->activeSelf());
    EXPECT_EQ(view->worldAnchor, engine::Vec3(1, 3, 3));
    engine::GameObject* panel = &view->gameObject();
    owner.ui.ClearData();
    EXPECT_FALSE(owner.ui.IsShown());
    EXPECT_FLOAT_EQ(view->imgBuildFill->fillAmount(), 0.0f);

    // Another build takes the same pooled panel and its rows.
    OverlayOwner other;
    other.ui.SetData(item, At({0, 0, 0}));
    ASSERT_TRUE(other.ui.IsShown());
    EXPECT_EQ(&other.ui.buildUIView->gameObject(), panel);
}

TEST_F(WindowsGame, OverlayIsNotShownForAnotherKindThanTheCurrentTargetAndBoostFinishesTheBuild) {
    FinishCloister();
    BuildingItemData* part = nullptr;
    for (BuildingItemData* p : Buildings()->BuildingItemDataList)
        if (p->IsCanBuild()) part = p;
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->StartBuild());
    ASSERT_NE(World()->GetBuildData(), nullptr);
    // A facility set to Building by hand while the target is a building part: no panel.
    FacilityData* fac = nullptr;
    for (FacilityData* f : Facilities()->FacilityDataList)
        if (f->IsCanBuild()) fac = f;
    if (fac && World()->GetBuildData()->BuildType == BuildType::Building) {
        fac->GetBuildItem()->SetState(BuildingState::Building);
        OverlayOwner facOwner;
        facOwner.ui.SetData(fac->GetBuildItem(), At({0, 0, 0}));
        EXPECT_FALSE(facOwner.ui.IsShown());
        fac->GetBuildItem()->SetState(BuildingState::Lock);
    }

    OverlayOwner owner;
    engine::Transform& cam = engine::Camera::main()->transform();
    owner.ui.SetData(part->BuildItemData.get(), At(cam.position() + cam.forward() * 20.0f));
    ASSERT_TRUE(owner.ui.IsShown());
    BuildUIView* view = owner.ui.buildUIView.Get();
    // A finger on the button, as a player taps it over the world.
    Tap(view->btnBoost.Get());
    game.Step(2);
    ASSERT_TRUE(AdsWindow::IsShowing(ADRewardType::CompleteBuild));
    std::function<void()> granted = OfferedAction();
    ASSERT_TRUE(granted);
    granted();
    EXPECT_EQ(part->BuildItemData->State(), BuildingState::BuildOver);
    EXPECT_EQ(owner.checkBuildEnds, 2) << "once from the completion, once from the boost";
    // A second grant for the same, now finished build does nothing more.
    granted();
    EXPECT_EQ(owner.checkBuildEnds, 2);
}

TEST(ScheduleViewText, CountdownReadsMinutesAndSeconds) {
    struct Case {
        float left;
        const char* text;
    } cases[] = {{125.0f, "02:05"}, {59.5f, "00:59"}, {3600.0f, "60:00"},
                 {0.0f, "00:00"},   {-3.0f, "00:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(ScheduleView::FormatLeft(c.left), c.text) << c.left;
}

TEST_F(WindowsGame, TheWorldViewsDrawTheOverlayAboveTheirCurrentBuild) {
    BuildingItemData* part = nullptr;
    for (BuildingItemData* p : Buildings()->BuildingItemDataList)
        if (p->IsCanBuild()) part = p;
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->StartBuild());
    game.Step(3);
    std::vector<BuildUIView*> shown;
    for (engine::GameObject* root : engine::Scene::Current().roots())
        for (BuildUIView* v : root->GetComponentsInChildren<BuildUIView>())
            if (v->gameObject().activeInHierarchy()) shown.push_back(v);
    ASSERT_EQ(shown.size(), 1u) << "one overlay, above the part being built";
    BuildUIView* view = shown[0];
    ASSERT_NE(view->buildUI, nullptr);
    EXPECT_EQ(view->buildUI->buildItemData, part->BuildItemData.get());
    EXPECT_TRUE(view->contentGO->activeSelf());
}

namespace {
struct Box {
    float x0, y0, x1, y1;  // screen pixels
};
Box ScreenBox(engine::Component* c, const char* path = nullptr) {
    engine::GameObject* go = &c->gameObject();
    if (path) go = go->transform().Find(path) ? &go->transform().Find(path)->gameObject() : nullptr;
    Box b{0, 0, 0, 0};
    if (!go) return b;
    engine::Vec3 k[4];
    engine::ui::RectTransform::Of(*go)->GetWorldCorners(k);
    return {k[0].x, k[0].y, k[2].x, k[2].y};
}
}  // namespace

// The card floats over its build's point as the camera sees it, its tail on that point, the boost
// button above the rows without touching them; a point near an edge keeps the card inside the safe
// margins, one behind the camera hides it. On a small and a large phone screen.
TEST_F(WindowsGame, OverlaySitsOverItsBuildOnScreenAndStaysInsideTheSafeMargins) {
    BuildingItemData* part = nullptr;
    for (BuildingItemData* p : Buildings()->BuildingItemDataList)
        if (p->IsCanBuild()) part = p;
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->StartBuild());
    ASSERT_NE(World()->GetBuildData(), nullptr);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Transform& ct = cam->transform();
    const engine::Vec3 ahead = ct.position() + ct.forward() * 20.0f;
    struct Case {
        const char* what;
        engine::Vec3 at;
        bool onPoint, shown;
    } cases[] = {
        {"in the middle of the view", ahead, true, true},
        {"far to the left", ahead - ct.right() * 200.0f, false, true},
        {"above the top edge", ahead + ct.up() * 200.0f, false, true},
        {"low near the bottom", ahead - ct.up() * 11.0f, false, true},
        {"behind the camera", ct.position() - ct.forward() * 5.0f, false, false},
    };
    OverlayOwner owner;
    // Every boost button of the main window shown: the card keeps clear of their column.
    std::vector<engine::GameObject*> boosts;
    ASSERT_TRUE(main->rewardTimeProxy);
    for (engine::Transform* c : main->rewardTimeProxy->transform().children()) {
        c->gameObject().SetActive(true);
        boosts.push_back(&c->gameObject());
    }
    auto overlaps = [](const Box& a, const Box& b) {
        return a.x0 < b.x1 - 1 && b.x0 < a.x1 - 1 && a.y0 < b.y1 - 1 && b.y0 < a.y1 - 1;
    };
    for (engine::Vec2 size : {engine::Vec2(540, 960), engine::Vec2(1080, 1920), engine::Vec2(900, 600),
                              engine::Vec2(1280, 720)}) {
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(static_cast<int>(size.x)));
            owner.ui.SetData(part->BuildItemData.get(), At(c.at));
            ASSERT_TRUE(owner.ui.IsShown());
            BuildUIView* view = owner.ui.buildUIView.Get();
            engine::ui::UpdateCanvases();
            EXPECT_EQ(view->group->alpha, c.shown ? 1.0f : 0.0f);
            if (!c.shown) continue;
            Box card = ScreenBox(view->transLayout.Get());
            Box boost = ScreenBox(view->transBoost.Get(), "Bg");
            Box tail = ScreenBox(view->transTail.Get());
            // Inside the screen, clear of the HUD's bands, and the button clear of the card.
            EXPECT_GE(card.x0, 0.0f);
            EXPECT_LE(card.x1, size.x);
            EXPECT_GE(card.y0, size.y * 0.15f) << "above the bottom buttons";
            EXPECT_LE(boost.y1, size.y * 0.88f) << "below the top bar";
            EXPECT_GT(boost.y0, card.y1 + 2.0f) << "the boost button must not cover the rows";
            EXPECT_GE(boost.x0, card.x0 - 1.0f);
            EXPECT_LE(boost.x1, card.x1 + 1.0f);
            for (engine::GameObject* b : boosts) {
                Box column = ScreenBox(engine::ui::RectTransform::Of(*b));
                EXPECT_FALSE(overlaps(column, card)) << b->name() << " covers the card";
                EXPECT_FALSE(overlaps(column, boost)) << b->name() << " covers Complete Now";
            }
            // On a short landscape screen the card keeps below the top bar, off its point's height.
            if (c.onPoint && size.y > size.x) {
                engine::Vec3 s = engine::WorldToScreenPoint(*cam, c.at, size);
                EXPECT_TRUE(view->transTail->gameObject().activeSelf());
                EXPECT_NEAR((tail.x0 + tail.x1) / 2, s.x, 2.0f) << "the tail points at the build";
                EXPECT_NEAR(tail.y0, s.y, 2.0f);
            }
        }
    }
    engine::Screen::SetSize(540, 960);
}
