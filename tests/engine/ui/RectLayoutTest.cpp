// Rect math, the canvas scaler, layout groups and content-size fitters.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine::ui::testing {
namespace {

// Lays out small object trees on the fixture's canvas and compares the resulting rectangles with
// numbers worked out by hand. A test builds objects with Make, sets anchors, sizes or layout
// components, usually runs UpdateCanvases as one frame, then reads ScreenRect for the place on
// screen or rect() for the object's own space, measured from its pivot. Screen coordinates start
// at the lower-left corner with y going up. The canvas is 750 by 1334 units until a test calls
// Screen::SetSize, so its centre is (375, 667).
class RectLayoutTest : public UiFixture {};

// x and y are the lower-left corner. The checks are EXPECT, not ASSERT, so one wrong side does not
// hide the others, and the 0.01 tolerance takes up float rounding.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceRectsInTheParent) {
    UpdateCanvases();
    // Centred, fixed size.
    GameObject* a = Make("a", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(10, 20), Vec2(100, 50));
    // Anchor point plus offset minus half the size, because the pivot is in the middle: the
    // lower-left corner is (335, 662).
    ExpectRect(ScreenRect(a), 375 + 10 - 50, 667 + 20 - 25, 100, 50);
    // Stretched with 20-pixel margins: size follows the parent.
    GameObject* b = Make("b", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(-40, -40));
    // With spread anchors sizeDelta is added to the span between them: 750 - 40 = 710 and 1334 -
    // 40 = 1294. The centred pivot leaves half of the missing 40 on either side.
    ExpectRect(ScreenRect(b), 20, 20, 710, 1294);
    // Top-left corner anchor and pivot, a child of the stretched one.
    GameObject* c = Make("c", &b->transform(), Vec2(0, 1), Vec2(0, 1), Vec2(5, -5), Vec2(30, 30), Vec2(0, 1));
    // The top-left corner of b is (20, 1314). The offset puts the top-left corner of c at (25,
    // 1309), and its height of 30 puts the bottom at 1279.
    ExpectRect(ScreenRect(c), 25, 1314 - 5 - 30, 30, 30);
    // Offsets move the corners; the parent resizing moves the children with it.
    R(b)->SetOffsetMin(Vec2(100, 100));
    // Only the lower-left corner moves. The upper-right one stays at (730, 1314), so the size
    // drops to 730 - 100 by 1314 - 100.
    ExpectRect(ScreenRect(b), 100, 100, 630, 1214);
    // The left edge of b went from 20 to 100 and takes c along, while the top of b did not move,
    // so neither does c vertically.
    ExpectRect(ScreenRect(c), 105, 1314 - 35, 30, 30);
    // Inset from an edge.
    R(a)->SetInsetAndSizeFromParentEdge(1, 10, 40);  // right edge
    Rect ra = ScreenRect(a);
    EXPECT_NEAR(ra.xMax(), 740, 0.01f);
    EXPECT_NEAR(ra.width, 40, 0.01f);
    // Screen point → local point.
    Vec2 local;
    // The result is measured from the pivot of c, its top-left corner at (105, 1309): 106 - 105 =
    // 1 and 1305 - 1309 = -4.
    ASSERT_TRUE(R(c)->ScreenPointToLocal(Vec2(106, 1305), local));
    EXPECT_NEAR(local.x, 1, 0.01f);
    EXPECT_NEAR(local.y, -4, 0.01f);
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* a = Make("a", nullptr, Vec2(0), Vec2(0), Vec2(100, 100), Vec2(50, 50));
    UpdateCanvases();
    Vec3 p = a->transform().localPosition();
    // Writes the plain transform behind the layout's back. The anchored position has to take up
    // the difference, or the next layout pass would put the object back at (100, 100).
    a->transform().SetLocalPosition(p + Vec3(30, -10, 0));  // what a move tween does
    EXPECT_NEAR(R(a)->anchoredPosition().x, 130, 0.01f);
    EXPECT_NEAR(R(a)->anchoredPosition().y, 90, 0.01f);
    UpdateCanvases();  // the frame's layout keeps the move
    EXPECT_NEAR(ScreenRect(a).center().x, 130, 0.01f);
    // Re-parenting that keeps the world place keeps the screen place.
    GameObject* box = Make("box", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(50, 50), Vec2(200, 200));
    // The flag true keeps the world position, so the anchored position must be worked out anew
    // against the new parent.
    a->transform().SetParent(&box->transform(), true);
    UpdateCanvases();
    EXPECT_NEAR(ScreenRect(a).center().x, 130, 0.01f);
    EXPECT_NEAR(ScreenRect(a).center().y, 90, 0.01f);
    // The lower-left corner of box is at x = 375 + 50 - 100 = 325, which makes the anchored x 130
    // - 325 = -195.
    EXPECT_NEAR(R(a)->anchoredPosition().x, 130 - (375 + 50 - 100), 0.01f);  // from box's lower-left corner
}

// A resize far up the tree reaches objects anchored several levels down, moved ones included.
TEST_F(RectLayoutTest, ResizingAnAncestorMovesWhatIsAnchoredDeepBelowIt) {
    GameObject* outer = Make("outer", nullptr, Vec2(0), Vec2(0), Vec2(0), Vec2(400, 400), Vec2(0));
    GameObject* mid = Make("mid", &outer->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(-40, -40));
    GameObject* leaf = Make("leaf", &mid->transform(), Vec2(1), Vec2(1), Vec2(0), Vec2(20), Vec2(1));
    UpdateCanvases();
    // mid spans 20 to 380 inside outer, and leaf hangs by its upper-right corner from that of mid:
    // 380 - 20 = 360.
    EXPECT_NEAR(ScreenRect(leaf).x, 360, 0.01f);
    EXPECT_NEAR(ScreenRect(leaf).y, 360, 0.01f);
    R(outer)->SetSizeDelta(Vec2(600, 400));
    // Read with no UpdateCanvases call in between: mid now ends at 580, so leaf starts at 560.
    EXPECT_NEAR(ScreenRect(leaf).x, 560, 0.01f);
    leaf->transform().SetLocalPosition(leaf->transform().localPosition() + Vec3(-10, 0, 0));
    UpdateCanvases();  // the frame that sees the move
    R(outer)->SetSizeDelta(Vec2(400, 300));
    UpdateCanvases();
    // The move of -10 must survive the resize as an offset from the anchor: mid ends at x = 380
    // and y = 280, so leaf is at 380 - 10 - 20 = 350 and 280 - 20 = 260.
    EXPECT_NEAR(ScreenRect(leaf).x, 350, 0.01f);
    EXPECT_NEAR(ScreenRect(leaf).y, 260, 0.01f);
    EXPECT_NEAR(R(leaf)->anchoredPosition().x, -10, 0.01f);
}

TEST_F(RectLayoutTest, ClosedSubtreesFollowTheirParentAndWakeInPlace) {
    // Stretched over the canvas, so that a new screen size resizes it in the frame's pass.
    GameObject* outer = Make("outer", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    GameObject* mid = Make("mid", &outer->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(-40, -40));
    GameObject* leaf = Make("leaf", &mid->transform(), Vec2(1), Vec2(1), Vec2(0), Vec2(20), Vec2(1));
    UpdateCanvases();
    mid->SetActive(false);
    UpdateCanvases();
    // A move while closed, seen by a frame, then a resize: the move is kept relative to the anchor.
    leaf->transform().SetLocalPosition(leaf->transform().localPosition() + Vec3(-10, 0, 0));
    UpdateCanvases();
    // Only the height changes, from 1334 to 1000, so the closed leaf has to follow the top edge
    // while its x stays put.
    Screen::SetSize(750, 1000);
    UpdateCanvases();
    EXPECT_NEAR(ScreenRect(leaf).xMax(), 750 - 20 - 10, 0.01f);
    EXPECT_NEAR(ScreenRect(leaf).yMax(), 1000 - 20, 0.01f);
    // Something new inside the closed subtree is placed when the subtree opens.
    GameObject* late = Scene::Current().CreateObject("late", &mid->transform());
    auto* rt = late->AddComponent<RectTransform>();
    rt->SetAnchors(Vec2(0), Vec2(0));
    rt->SetPivot(Vec2(0));
    rt->SetSizeDelta(Vec2(30));
    rt->SetAnchoredPosition(Vec2(5, 5));
    UpdateCanvases();
    mid->SetActive(true);
    // Checked straight after SetActive and before the next frame, so waking alone must place the
    // object: the corner of mid at 20 plus the offset of 5. The frame after it must not shift it
    // again.
    EXPECT_NEAR(ScreenRect(late).x, 25, 0.01f);
    EXPECT_NEAR(ScreenRect(late).y, 25, 0.01f);
    UpdateCanvases();
    EXPECT_NEAR(ScreenRect(leaf).xMax(), 750 - 20 - 10, 0.01f);
    EXPECT_NEAR(ScreenRect(late).y, 25, 0.01f);
}

TEST_F(RectLayoutTest, TheRectOfAnObjectIsFoundAfterItGainsOrLosesOne) {
    GameObject* plain = Scene::Current().CreateObject("plain", &canvas->transform());
    plain->SetActive(false);
    EXPECT_EQ(RectTransform::Of(*plain), nullptr);
    // A null answer is remembered too, so adding a component has to drop it, or the next lookup
    // would still say there is none.
    EXPECT_EQ(RectTransform::Of(*plain), nullptr);  // the answer kept
    auto* rt = plain->AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Of(*plain), rt);  // not woken yet, found all the same
    plain->SetActive(true);
    EXPECT_EQ(RectTransform::Of(*plain), rt);
    Scene::Current().Destroy(rt);
    // Destruction is carried out here, so the lookup is checked after the flush. An answer kept
    // from before would point to a component that is gone.
    Scene::Current().FlushDestroyed();
    EXPECT_EQ(RectTransform::Of(*plain), nullptr);
    auto* again = plain->AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Of(*plain), again);
}

TEST_F(RectLayoutTest, ARectFollowsItsParentsSizeAndANewParent) {
    GameObject* wide = Make("wide", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 100));
    GameObject* tall = Make("tall", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 300));
    GameObject* fill = Make("fill", &wide->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(-10, -10));
    // rect() is relative to the pivot, so a centred rect of 390 by 90 starts at (-195, -45).
    ExpectRect(R(fill)->rect(), -195, -45, 390, 90);
    R(wide)->SetSizeDelta(Vec2(200, 100));
    ExpectRect(R(fill)->rect(), -95, -45, 190, 90);
    // The flag false does not hold the world place. The anchors and the sizeDelta of -10 now apply
    // to tall: 100 - 10 by 300 - 10.
    fill->transform().SetParent(&tall->transform(), false);
    ExpectRect(R(fill)->rect(), -45, -145, 90, 290);
    // Under an object without a rect it has only its own size; given one, it fills it.
    GameObject* plain = Scene::Current().CreateObject("plain", &canvas->transform());
    fill->transform().SetParent(&plain->transform(), false);
    // A parent without a rect counts as zero-sized, so the size is the bare sizeDelta of -10. The
    // centred pivot then gives x = -(-10) / 2 = 5.
    ExpectRect(R(fill)->rect(), 5, 5, -10, -10);
    auto* rt = plain->AddComponent<RectTransform>();
    // The size 90 by 90 comes from the new component's starting size of 100 by 100, less 10 on
    // each axis. Adding the component must reach children that were already there.
    ExpectRect(R(fill)->rect(), -45, -45, 90, 90);
    rt->SetSizeDelta(Vec2(50, 60));
    ExpectRect(R(fill)->rect(), -20, -25, 40, 50);
    Scene::Current().Destroy(rt);
    Scene::Current().FlushDestroyed();
    // Removing the parent's rect has to reach the child as well and brings back the size it had
    // without one.
    ExpectRect(R(fill)->rect(), 5, 5, -10, -10);
}

TEST_F(RectLayoutTest, CanvasScalerMatchesWidthOrHeightInLogSpace) {
    struct Case {
        int w, h;
        float match;
        ScreenMatchMode mode;
        float scale;
    } cases[] = {
        {750, 1334, 0, ScreenMatchMode::MatchWidthOrHeight, 1.0f},
        {540, 960, 0, ScreenMatchMode::MatchWidthOrHeight, 0.72f},
        {540, 960, 1, ScreenMatchMode::MatchWidthOrHeight, 960.0f / 1334},
        {1500, 1334, 0.5f, ScreenMatchMode::MatchWidthOrHeight, std::sqrt(2.0f)},
        {1500, 1334, 0, ScreenMatchMode::Expand, 1.0f},
        {1500, 1334, 0, ScreenMatchMode::Shrink, 2.0f},
    };
    CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        scaler->screenMatchMode = c.mode;
        EXPECT_NEAR(scaler->ComputeScale(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
    // The canvas takes the scale and covers the screen in its own units.
    scaler->matchWidthOrHeight = 0;
    scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Screen::SetSize(540, 960);
    GameObject* full = Make("full", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    UpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), 0.72f, 1e-4f);
    ExpectRect(R(&canvas->gameObject())->rect(), -375, -666.67f, 750, 1333.33f);
    ExpectRect(ScreenRect(full), 0, 0, 540, 960);
    EXPECT_LT(scaler->ComputeScale(0, 0), 1.01f);  // a zero-sized window leaves the scale at 1

    // The player's scale multiplies it while the canvas keeps the room asked for, and is held where it
    // would not; the base scale leaves it out.
    CanvasScaler::SetUserScale(1.5f, Vec2(500, 500));
    EXPECT_NEAR(scaler->ComputeScale(540, 960), 1.08f, 1e-4f);
    EXPECT_NEAR(scaler->BaseScale(540, 960), 0.72f, 1e-4f);
    EXPECT_NEAR(scaler->ComputeScale(540, 500), 1.0f, 1e-4f) << "500 high holds 500 units at 1";
    EXPECT_NEAR(scaler->ComputeScale(540, 300), 0.72f, 1e-4f) << "never below the base";
    scaler->keepAtLeast = Vec2(700, 1100);  // a canvas with a larger room of its own
    EXPECT_NEAR(scaler->ComputeScale(540, 960), 540.0f / 700, 1e-4f);
    scaler->keepAtLeast = Vec2(0);
    CanvasScaler::SetUserScale(1.0f);
}

TEST_F(RectLayoutTest, HorizontalGroupSharesSpaceByPreferredAndFlexibleSizes) {
    GameObject* row = Make("row", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 100));
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom.
    h->padding = RectOffset{10, 10, 5, 5};
    h->spacing = 10;
    // Off, so that the spare width is shared by flexibleWidth alone and a and b keep their
    // preferred sizes.
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = true;
    GameObject* a = Make("a", &row->transform());
    GameObject* b = Make("b", &row->transform());
    GameObject* skipped = Make("skipped", &row->transform());
    // An ignored child takes neither width nor a gap. If it were counted, c would start at least
    // 10 further right.
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
    GameObject* c = Make("c", &row->transform());
    auto* la = a->AddComponent<LayoutElement>();
    la->preferredWidth = 50;
    auto* lb = b->AddComponent<LayoutElement>();
    lb->preferredWidth = 80;
    auto* lc = c->AddComponent<LayoutElement>();
    lc->preferredWidth = 40;
    lc->flexibleWidth = 1;  // takes the spare room
    UpdateCanvases();
    // Inner width 380, spacing 20, preferred 170 → c gets 190 more.
    Rect rowRect = ScreenRect(row);
    ExpectRect(ScreenRect(a), rowRect.x + 10, rowRect.y + 5, 50, 90);
    ExpectRect(ScreenRect(b), rowRect.x + 70, rowRect.y + 5, 80, 90);
    ExpectRect(ScreenRect(c), rowRect.x + 160, rowRect.y + 5, 230, 90);
    // The preferred size of a group is padding, gaps and the children's preferred widths, 210
    // here. It does not depend on the 400 the row has or on the 230 that c was given.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(*R(row), 0), 10 + 50 + 10 + 80 + 10 + 40 + 10, 0.01f);
    // Controlled heights with no opinion from the children: only the padding is asked for.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(*R(row), 1), 10, 0.01f);
}

TEST_F(RectLayoutTest, VerticalGroupWithFitterGrowsToItsChildrenAndAlignsThem) {
    GameObject* col =
        Make("col", nullptr, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(300, 10), Vec2(0.5f, 1));
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->spacing = 4;
    // With control off the group places the items but leaves their own 100 by 40 rects alone, and
    // those sizes are what it adds up.
    v->childControlWidth = false;
    v->childControlHeight = false;
    v->childForceExpandHeight = false;
    v->childForceExpandWidth = false;
    v->childAlignment = TextAnchor::UpperCenter;
    auto* fit = col->AddComponent<ContentSizeFitter>();
    // The fitter overwrites the height of 10 given above. The pivot is at the top, so the column
    // grows downwards.
    fit->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        Make("item" + std::to_string(i), &col->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 40));
    UpdateCanvases();
    EXPECT_NEAR(R(col)->rect().height, 3 * 40 + 2 * 4, 0.01f);
    Rect colRect = ScreenRect(col);
    Rect item2 = ScreenRect(&col->transform().GetChild(2)->gameObject());
    EXPECT_NEAR(item2.x, colRect.x + 100, 0.01f);  // centred in 300
    EXPECT_NEAR(item2.y, colRect.y, 0.01f);        // the last one sits at the bottom
    // An inactive child drops out of the layout.
    col->transform().GetChild(1)->gameObject().SetActive(false);
    // Rebuilds this subtree at once, without a frame, so the new height can be read on the next
    // line.
    LayoutRebuilder::ForceRebuildLayoutImmediate(R(col));
    EXPECT_NEAR(R(col)->rect().height, 2 * 40 + 4, 0.01f);
    // The group cannot shrink children it does not control, so their actual sizes count towards
    // the minimum as well.
    EXPECT_NEAR(LayoutUtility::GetMinSize(*R(col), 1), 2 * 40 + 4, 0.01f);
}

TEST_F(RectLayoutTest, GridPlacesCellsInRowsWithAFixedColumnCount) {
    GameObject* grid = Make("grid", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 400));
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(50, 60);
    g->spacing = Vec2(10, 5);
    g->padding = RectOffset{7, 0, 3, 0};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Make("c" + std::to_string(i), &grid->transform()));
    UpdateCanvases();
    Rect gr = ScreenRect(grid);
    for (int i = 0; i < 7; ++i) {
        Rect r = ScreenRect(cells[i]);
        // One step is cell plus gap: 50 + 10 = 60 across and 60 + 5 = 65 down. Cell 4 is in column
        // 1 of row 1, so it starts 67 from the left and its top is 68 below the grid's top.
        EXPECT_NEAR(r.x, gr.x + 7 + (i % 3) * 60, 0.01f) << i;
        EXPECT_NEAR(r.yMax(), gr.yMax() - 3 - (i / 3) * 65, 0.01f) << i;
        EXPECT_NEAR(r.width, 50, 0.01f);
    }
    // Seven cells in three columns need three rows. The last row has no gap after it, hence the -
    // 5: 193 in all.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(*R(grid), 1), 3 + 3 * 65 - 5, 0.01f);
    // Flexible: as many columns as fit.
    g->constraint = GridConstraint::Flexible;
    // The 10 added in the sum below is one gap, since the last column needs none after it. 403 /
    // 60 is 6.7, rounded down to 6.
    UpdateCanvases();
    // (400 - 7 + 10) / 60: six per row, the seventh starts the second row.
    EXPECT_NEAR(ScreenRect(cells[5]).x, gr.x + 7 + 5 * 60, 0.01f);
    EXPECT_NEAR(ScreenRect(cells[6]).x, gr.x + 7, 0.01f);
    EXPECT_NEAR(ScreenRect(cells[6]).yMax(), gr.yMax() - 3 - 65, 0.01f);
}

TEST_F(RectLayoutTest, PrefabsCarryUiComponents) {
    // Must come before the prefab is read and instantiated, so that type names such as "Image" can
    // be turned into components.
    RegisterUiComponents();
    const char* json = R"({"name": "Win", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 0.5}],
      "children": [
        {"name": "Bg", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 80], "anchoredPosition": [0, 100]},
          {"type": "Image", "color": "#FF000080", "fillAmount": 0.25}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "sizeDelta": [300, 40]},
          {"type": "Text", "text": "Hello", "fontSize": 30, "alignment": "MiddleCenter"},
          {"type": "Button", "interactable": false}]}]})";
    auto prefab = Prefab::Parse(json, "test.prefab.json");
    ASSERT_TRUE(prefab);
    GameObject* win = Instantiate(*prefab, &canvas->transform());
    ASSERT_TRUE(win);
    UpdateCanvases();
    GameObject* bg = win->transform().Find("Bg") ? &win->transform().Find("Bg")->gameObject() : nullptr;
    ASSERT_TRUE(bg);
    // The Bg entry gives no anchors, so it sits at the centre by default: 375 - 100 = 275 across
    // and 667 + 100 - 40 = 727 up.
    ExpectRect(ScreenRect(bg), 275, 667 + 100 - 40, 200, 80);
    auto* img = bg->GetComponent<Image>();
    ASSERT_TRUE(img);
    // The last two hex digits of the colour are the alpha: 80 in hex is 128 of 255.
    EXPECT_NEAR(img->color().a, 128 / 255.0f, 1e-3f);
    auto* text = win->transform().Find("Label")->gameObject().GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(win->transform().Find("Label")->gameObject().GetComponent<Button>()->interactable());
}

}  // namespace
}  // namespace engine::ui::testing
