// Window manager: creation, groups, masks, the tap-outside catcher, repeated requests, missing assets,
// the ad moments and the one-hit pointer test of the canvases with its event camera.

#include <algorithm>
#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/service/AdPlacement.h"
#include "framework/window/WindowTestSupport.h"

using namespace window_test;
using engine::Vec2;

namespace {
int SiblingIndex(BaseWindow* w) { return w->transform().GetSiblingIndex(); }
}  // namespace

// WinA's info names no window type and lands on the normal canvas, while WinMask2's says Modal.
// Both are fetched through Instance alone, so neither has been opened.
TEST_F(WindowFixture, CreatedHiddenUnderTheCanvasOfItsType) {
    WinA* a = WinA::Instance();
    WinMask2* modal = WinMask2::Instance();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(modal, nullptr);
    // Reading Instance never opens: controls looked up, no handlers registered.
    EXPECT_FALSE(a->hasOpen);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->n.initCtrl, 1);
    EXPECT_EQ(a->n.initMsg, 0);
    EXPECT_EQ(a->gameObject().name(), "Win_WinA");
    EXPECT_NE(a->canvasGroup.Get(), nullptr);
    UIRootTwoD* root = UIRootTwoD::Get();
    EXPECT_EQ(a->transform().parent(), &root->normalCanvas->transform());
    EXPECT_EQ(modal->transform().parent(), &root->modalCanvas->transform());
    EXPECT_EQ(root->systemCanvas->gameObject().name(), "SystemPanel");
    EXPECT_EQ(WinA::Instance(), a);
    EXPECT_TRUE(Mgr().openList.empty());
}

// A window leaves openList and drops hasOpen as soon as its close is asked for, while its object
// stays active until the fade ends. The test looks at both stages.
TEST_F(WindowFixture, OpeningAWindowOfAGroupClosesTheOthersOfThatGroupOnly) {
    Mgr().OpenWindow<WinA>();  // group 3, fades out when closed
    Mgr().OpenWindow<WinC>();  // group 0
    Step();
    WinA* a = WinA::Instance();
    WinC* c = WinC::Instance();
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(c->hasOpen);  // a group-0 window closes nothing when it opens

    Mgr().OpenWindow<WinB>();  // group 3
    WinB* b = WinB::Instance();
    EXPECT_FALSE(a->hasOpen);
    EXPECT_TRUE(b->hasOpen);
    EXPECT_TRUE(c->hasOpen);
    EXPECT_TRUE(a->gameObject().activeSelf()) << "A plays its close animation";
    EXPECT_EQ(a->n.preClose, 1);
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"WinC", "WinB"}));
    // About 20 frames, or 0.33 s, outlast WinA's 0.2 s fade, after which the object is off and
    // OnClose has run once.
    StepSeconds(0.3f);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->n.close, 1);

    Mgr().CloseGroupWindow(3);
    EXPECT_FALSE(b->hasOpen);
    EXPECT_TRUE(c->hasOpen);
    // Group 0 spares a window from being closed when others open, not from a direct request to
    // close that group.
    Mgr().CloseGroupWindow(0);
    EXPECT_FALSE(c->hasOpen);
    EXPECT_TRUE(Mgr().openList.empty());
}

// The mask is a sibling of its window, not a child, so it must share the parent canvas and sit one
// index lower. Masks come from maskItemViewList, a pool whose returned entries are lent again.
TEST_F(WindowFixture, EachMaskedWindowHoldsItsOwnMaskDirectlyBehindIt) {
    Mgr().OpenWindow<WinMask1>();
    Mgr().OpenWindow<WinA>();
    WinMask1* w1 = WinMask1::Instance();
    ASSERT_NE(w1->mask, nullptr);
    engine::GameObject* m1 = w1->mask->ItemGO.Get();
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->name(), "Mask");
    EXPECT_EQ(m1->layer(), 5);
    EXPECT_EQ(m1->transform().parent(), w1->transform().parent());
    EXPECT_EQ(m1->transform().GetSiblingIndex() + 1, SiblingIndex(w1));
    EXPECT_EQ(WinA::Instance()->mask, nullptr);

    Mgr().OpenWindow<WinMask2>();
    WinMask2* w2 = WinMask2::Instance();
    ASSERT_NE(w2->mask, nullptr);
    EXPECT_NE(w2->mask, w1->mask);
    EXPECT_EQ(w2->mask->ItemGO->transform().parent(), w2->transform().parent());
    EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);

    // Closing one gives back only its mask; the next masked window reuses it instead of growing the pool.
    MaskItemView* lent1 = w1->mask;
    // WinMask1 has no close animation, so its mask is back in the pool without a frame being
    // stepped. Its pointers were taken beforehand because w1->mask is null afterwards.
    Mgr().CloseWindow<WinMask1>();
    EXPECT_EQ(w1->mask, nullptr);
    EXPECT_EQ(lent1->State, UIMaskState::None);
    EXPECT_FALSE(m1->activeSelf());
    EXPECT_EQ(w2->mask->State, UIMaskState::Use);
    EXPECT_TRUE(w2->mask->ItemGO->activeSelf());
    Mgr().OpenWindow<WinEmpty>();
    EXPECT_EQ(WinEmpty::Instance()->mask, lent1);
    EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
}

TEST_F(WindowFixture, MaskIsDrawnBeneathTheWindowAndAboveWhatLiesBehind) {
    Mgr().OpenWindow<WinA>();
    Mgr().OpenWindow<WinMask1>();
    // Lays out the canvases, so that the raycasts below work on current rectangles.
    Step();
    // The mask takes the tap on WinA's panel: it lies between the two windows.
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::EventSystem::RaycastAll(Vec2(375, 667), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), "Panel");
    // Both windows have a child called Panel at the screen centre, so the name alone can't tell
    // which was hit; the parent can.
    EXPECT_EQ(hits[0].gameObject->transform().parent(), &WinMask1::Instance()->transform());
    engine::ui::EventSystem::RaycastAll(Vec2(40, 40), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), "Mask");
}

// The catcher is child 0 of the window, so a tap on the panel meets the panel first. WinC, open
// underneath, shows that the tap closes no more than its own window.
TEST_F(WindowFixture, ATapOnTheCatcherClosesExactlyThatWindow) {
    Mgr().OpenWindow<WinC>();
    Mgr().OpenWindow<WinEmpty>();
    WinEmpty* w = WinEmpty::Instance();
    ASSERT_TRUE(w->emptyClose);
    EXPECT_EQ(w->emptyClose->gameObject().name(), "EmptyClose");
    EXPECT_EQ(w->transform().GetChild(0), &w->emptyClose->transform()) << "behind all content";
    Step();

    Tap(Vec2(375, 667));  // on the window's panel
    Step();
    EXPECT_TRUE(w->hasOpen);
    Tap(Vec2(60, 1200));  // outside it
    Step();
    EXPECT_FALSE(w->hasOpen);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_TRUE(WinC::Instance()->hasOpen);
    // The catcher is created once, not at every open.
    Mgr().OpenWindow<WinEmpty>();
    int catchers = 0;
    for (engine::Transform* t : w->transform().children()) catchers += t->gameObject().name() == "EmptyClose";
    EXPECT_EQ(catchers, 1);
}

// WinC names no animations, so opening and closing finish inside the calls and the counters can be
// read without a frame. The second request of each pair must leave them at 1.
TEST_F(WindowFixture, RepeatedRequestsAreIgnored) {
    Mgr().OpenWindow<WinC>();
    Mgr().OpenWindow<WinC>();
    WinC* c = WinC::Instance();
    EXPECT_EQ(c->n.preOpen, 1);
    EXPECT_EQ(c->n.initMsg, 1);
    EXPECT_EQ(c->n.open, 1);
    EXPECT_EQ(Mgr().openList.size(), 1u);
    Mgr().CloseWindow<WinC>();
    Mgr().CloseWindow<WinC>();
    EXPECT_EQ(c->n.preClose, 1);
    EXPECT_EQ(c->n.clearMsg, 1);
    EXPECT_EQ(c->n.close, 1);

    // Closing a window never created creates it hidden and leaves it closed.
    Mgr().CloseWindow<WinB>();
    // Looked up before Instance is called below, since Instance would create the window itself and
    // the check would prove nothing.
    ASSERT_EQ(Mgr().allList.count("WinB"), 1u);
    WinB* b = WinB::Instance();
    EXPECT_FALSE(b->hasOpen);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(b->n.close, 0);
}

TEST_F(WindowFixture, OpenedWindowIsDrawnOnTopOfItsCanvas) {
    Mgr().OpenWindow<WinA>();
    Mgr().OpenWindow<WinC>();
    Mgr().CloseWindow<WinA>();
    Step(30);
    Mgr().OpenWindow<WinA>();
    engine::Transform* canvas = WinA::Instance()->transform().parent();
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), &WinA::Instance()->transform());
}

// Three failures at different depths: no asset, an asset whose object lacks the window component,
// and a missing mask asset. The first two leave no window behind; the third costs only the mask.
TEST_F(WindowFixture, MissingAssetsAreLoggedAndTheGameGoesOn) {
    Mgr().OpenWindow("Nope");
    EXPECT_TRUE(HasLog("Failed UIPrb_Local from UI/Win_Nope"));
    EXPECT_TRUE(HasLog("无法获得窗口Nope资源！"));
    EXPECT_TRUE(HasLog("open window fail window is null Nope"));
    EXPECT_TRUE(Mgr().openList.empty());
    EXPECT_EQ(Mgr().allList.count("Nope"), 0u);

    logs.clear();
    Mgr().CloseWindow("NoScript");
    EXPECT_TRUE(HasLog("预制上没有挂对应的脚本:NoScript"));
    Step();
    EXPECT_EQ(engine::Scene::Current().Find("Win_NoScript"), nullptr) << "the half-made object is removed";

    // Missing mask asset: the window opens without one.
    std::filesystem::remove(std::filesystem::path(engine::AssetStore::Root()) /
                            "UI/Prefab/WindowMask.prefab.json");
    // The file removed is the temporary copy. A prefab already held in the cache would otherwise
    // stand in for it and hide the loss.
    engine::AssetStore::ClearCache();
    Mgr().OpenWindow<WinMask1>();
    EXPECT_TRUE(WinMask1::Instance()->hasOpen);
    EXPECT_EQ(WinMask1::Instance()->mask, nullptr);
    EXPECT_TRUE(HasLog("Failed Load_UIPrefab from UI/Prefab/WindowMask"));
}

// The file goes before the first window is opened, while no root exists, so the canvases found
// afterwards can't have come from the asset.
TEST_F(WindowFixture, UiRootIsBuiltWhenItsAssetIsMissing) {
    std::filesystem::remove(std::filesystem::path(engine::AssetStore::Root()) /
                            "UI/Prefab/UIRoot.prefab.json");
    engine::AssetStore::ClearCache();
    Mgr().OpenWindow<WinMask2>();
    UIRootTwoD* root = UIRootTwoD::Get();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->modalCanvas);
    EXPECT_EQ(root->modalCanvas->sortingOrder, UIRootTwoD::kModalOrder);
    EXPECT_EQ(WinMask2::Instance()->transform().parent(), &root->modalCanvas->transform());
}

TEST_F(WindowFixture, EveryOpenAndCloseAsksTheAdPlacementWhichIsMissedOnceWhenUnbound) {
    struct Placement : IAdPlacement {
        // The recorder is moved into Bind, so the test can't read it afterwards. It writes through
        // a pointer to a vector that the test owns and that outlives the binding.
        std::vector<std::string>* asked;
        void ShowAd(const std::string& scene) override { asked->push_back(scene); }
        void ShowVideo(VideoResult) override {}
        bool IsVideoAvailable() const override { return true; }
        void ShowFirstStartTip() override {}
        engine::Routine WaitAgreement() override { return {}; }
    };
    std::vector<std::string> asked;
    auto placement = std::make_unique<Placement>();
    placement->asked = &asked;
    AdPlacement::Bind(std::move(placement));
    Mgr().OpenWindow<WinC>();
    Mgr().CloseWindow<WinC>();
    EXPECT_EQ(asked, (std::vector<std::string>{"func_open", "func_close"}));

    // Two rounds of open and close ask four times with nothing bound, yet the log must show one
    // line, not 4.
    AdPlacement::Bind(nullptr);
    for (int i = 0; i < 2; ++i) {
        Mgr().OpenWindow<WinC>();
        Mgr().CloseWindow<WinC>();
    }
    EXPECT_EQ(CountLog("The ad placement manager is not bound"), 1);
}

TEST_F(WindowFixture, CanvasHitTestReportsOnlyTheTopmostGraphic) {
    Mgr().OpenWindow<WinC>();
    Step();
    auto* rc = UIRootTwoD::Get()->normalCanvas->GetComponent<ZoGraphicRaycaster>();
    ASSERT_NE(rc, nullptr);
    engine::ui::PointerEventData data;
    data.position = Vec2(375, 667);
    std::vector<engine::ui::RaycastResult> out;
    rc->Raycast(data, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].gameObject->name(), "Panel");
    EXPECT_EQ(out[0].module, rc);
    EXPECT_EQ(out[0].distance, 0.0f);
    // WinC's rectangle covers the screen, but only its Panel carries an Image, so a point in the
    // corner gives no hit.
    data.position = Vec2(5, 5);
    out.clear();
    rc->Raycast(data, out);
    EXPECT_TRUE(out.empty());
}

// The canvas is 200 × 100 units at scale 0.01, so 2 × 1 in the world, standing at x = 50. The main
// camera at x = 0 looks past it; the one at x = 50 has it dead centre.
TEST_F(WindowFixture, AWorldCanvasIsHitThroughTheEventCameraItsAssetNames) {
    // The main camera looks elsewhere; only the camera the asset names sees the badge at the screen centre.
    auto camera = [](const char* name, engine::Vec3 at) {
        engine::GameObject* go = engine::Scene::Current().CreateObject(name);
        go->AddComponent<engine::Camera>();
        go->transform().SetPosition(at);
        return go;
    };
    camera("Main Camera", engine::Vec3(0, 0, -10))->SetTag("MainCamera");
    // Pastes the raycaster's JSON into the canvas's component list, so the two prefabs differ in
    // that component alone. The Badge's anchors stretch it over the full canvas.
    auto hud = [](const std::string& raycaster) {
        auto prefab = engine::Prefab::Parse(R"({ "name": "Hud", "transform": { "p": [50, 0, 0],
            "s": [0.01, 0.01, 0.01] }, "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] },
            { "type": "Canvas", "renderMode": "WorldSpace" }, )" +
                                                raycaster +
                                                R"( ], "children": [ { "name": "Badge", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Image" } ] } ] })",
                                            "Hud.prefab.json");
        return engine::Instantiate(prefab)->GetComponent<ZoGraphicRaycaster>();
    };
    // No frame is stepped in this test, so the layout is brought up to date here before the ray is
    // cast.
    auto hitAtCentre = [](ZoGraphicRaycaster* rc) {
        engine::ui::UpdateCanvases();
        engine::ui::PointerEventData data;
        data.position = Vec2(375, 667);
        std::vector<engine::ui::RaycastResult> out;
        rc->Raycast(data, out);
        return out;
    };

    ZoGraphicRaycaster* named = hud(R"({ "type": "ZoGraphicRaycaster", "TargetCamera": "Hud Camera" })");
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(hitAtCentre(named).empty());  // not there yet: the main camera stands in, and is told of
    EXPECT_TRUE(HasLog("Hud Camera"));
    engine::GameObject* hudCam = camera("Hud Camera", engine::Vec3(50, 0, -10));
    auto hits = hitAtCentre(named);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Badge");
    // The camera stands at z = -10 and the canvas at z = 0, so the centre ray travels 10 units.
    EXPECT_NEAR(hits[0].distance, 10, 1e-3f);
    EXPECT_EQ(named->TargetCamera.Get(), hudCam->GetComponent<engine::Camera>());
    EXPECT_FALSE(HasLog("unknown field"));

    // Without a name the canvas's usual camera, the main one, is taken and kept.
    named->gameObject().SetActive(false);
    ZoGraphicRaycaster* plain = hud(R"({ "type": "ZoGraphicRaycaster" })");
    // Hud Camera still exists and would see this badge too, so an empty result shows that the main
    // camera was used.
    EXPECT_TRUE(hitAtCentre(plain).empty());
    EXPECT_EQ(plain->TargetCamera.Get(), engine::Camera::main());
}
