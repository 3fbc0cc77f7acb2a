// Geometry of images (fill amounts, nine-slice), clipping by masks and scroll views, canvas group alpha
// and batching in the draw lists.

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/assets/Asset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui::testing {
namespace {

class GraphicsTest : public UiFixture {
protected:
    Image* MakeImage(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject* go = Make(name, parent, Vec2(0), Vec2(0), pos, size, Vec2(0));
        return go->AddComponent<Image>();
    }
    const CanvasDraw& Draw() {
        UpdateCanvases();
        return canvas->drawList();
    }
    // Covered area of all triangles in the list (they never overlap within one image).
    static float Area(const CanvasDraw& d) {
        float a = 0;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            Vec2 p0 = d.vertices[d.indices[i]].position, p1 = d.vertices[d.indices[i + 1]].position,
                 p2 = d.vertices[d.indices[i + 2]].position;
            a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
        }
        return a;
    }
};

TEST_F(GraphicsTest, FillAmountCutsTheImageAlongItsMethod) {
    Image* img = MakeImage("bar", Vec2(100, 100), Vec2(200, 100));
    img->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float area;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 10000}, {FillMethod::Horizontal, 1, 0.25f, 5000},
        {FillMethod::Vertical, 0, 0.3f, 6000},    {FillMethod::Radial360, 0, 0.5f, 10000},
        {FillMethod::Radial360, 2, 0.25f, 5000},  {FillMethod::Radial360, 0, 0.125f, 2500},
        {FillMethod::Radial360, 0, 1.0f, 20000},  {FillMethod::Horizontal, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        EXPECT_NEAR(Area(Draw()), c.area, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
    }
    // A horizontal half fill from the left covers x 100..200 with uv 0..0.5.
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.5f);
    const CanvasDraw& d = Draw();
    float maxX = 0, maxU = 0;
    for (const UiVertex& v : d.vertices) {
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_NEAR(maxX, 200, 0.01f);
    EXPECT_NEAR(maxU, 0.5f, 1e-4f);
    img->SetFillAmount(7.0f);  // out of range is clamped
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(GraphicsTest, SlicedImagesKeepTheirBordersWhenStretched) {
    Image::SetSpriteSizeResolver([](const Asset&) { return Vec2(64, 64); });
    Image* img = MakeImage("panel", Vec2(0), Vec2(300, 100));
    img->SetSprite(std::make_shared<FileAsset>(AssetKind::Sprite));
    img->SetType(ImageType::Sliced);
    img->SetBorder(Vec4(16, 16, 16, 16));
    const CanvasDraw& d = Draw();
    EXPECT_EQ(d.vertices.size(), 9u * 4);
    EXPECT_NEAR(Area(d), 30000, 0.5f);
    ASSERT_EQ(d.commands.size(), 1u);
    EXPECT_EQ(d.commands[0].sprite, img->sprite().get());
    // The left border column is 16 wide and maps to 16/64 of the texture.
    bool found = false;
    for (const UiVertex& v : d.vertices)
        if (std::abs(v.position.x - 16) < 0.01f) found = found || std::abs(v.uv.x - 0.25f) < 1e-4f;
    EXPECT_TRUE(found);
    Image::SetSpriteSizeResolver(nullptr);
}

TEST_F(GraphicsTest, MasksClipChildrenAndDropWhatIsWhollyOutside) {
    Image* view = MakeImage("view", Vec2(100, 100), Vec2(200, 200));
    view->gameObject().AddComponent<RectMask2D>();
    Image* half = MakeImage("half", Vec2(150, 0), Vec2(100, 100), &view->transform());  // sticks out right
    Image* gone = MakeImage("gone", Vec2(500, 0), Vec2(50, 50), &view->transform());
    half->SetColor(Color{1, 0, 0, 1});
    const CanvasDraw& d = Draw();
    EXPECT_NEAR(Area(d), 200 * 200 + 50 * 100, 0.5f);
    ASSERT_EQ(d.commands.size(), 2u);
    EXPECT_FALSE(d.commands[0].clip);
    EXPECT_TRUE(d.commands[1].clip);
    EXPECT_NEAR(d.commands[1].clipX, 100, 0.01f);
    EXPECT_NEAR(d.commands[1].clipW, 200, 0.01f);
    // The cut quad's texture coordinates are cut with it.
    float maxU = 0;
    for (uint32_t i = d.commands[1].firstIndex; i < d.commands[1].firstIndex + d.commands[1].indexCount; ++i)
        maxU = std::max(maxU, d.vertices[d.indices[i]].uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-4f);
    // Hit tests honour the clip: the part outside the view cannot be pressed.
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vec2(320, 150), hits);
    EXPECT_TRUE(hits.empty());
    EventSystem::RaycastAll(Vec2(280, 150), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject, &half->gameObject());
    (void)gone;
}

// Rows of a scroll view: those wholly outside are left out of the list, one sticking in is cut, and a
// row moved back into view (or one whose mesh changed while outside) is drawn again.
TEST_F(GraphicsTest, RowsOutsideTheViewAreSkippedAndComeBackWhenScrolledIn) {
    Image* view = MakeImage("view", Vec2(100, 100), Vec2(200, 200));
    view->gameObject().AddComponent<RectMask2D>();
    GameObject* content =
        Make("content", &view->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(200, 200), Vec2(0));
    std::vector<Image*> rows;
    for (int i = 0; i < 6; ++i)  // 50 high: rows 0..3 fill the view, 4 and 5 sit above it
        rows.push_back(MakeImage("row", Vec2(0, 50.0f * i), Vec2(200, 50), &content->transform()));
    EXPECT_NEAR(Area(Draw()), 200 * 200 + 200 * 200, 0.5f);
    EXPECT_EQ(Draw().vertices.size(), 4u * 5);  // the view and four rows
    // Scrolled down by 75: rows 0 and half of row 1 leave, row 4 and half of row 5 come in.
    R(content)->SetAnchoredPosition(Vec2(0, -75));
    const CanvasDraw& d = Draw();
    EXPECT_NEAR(Area(d), 200 * 200 + 200 * 200, 0.5f);
    EXPECT_EQ(d.vertices.size(), 4u * 6);  // rows 1 and 5 are cut, 2..4 whole
    // Back: the rows skipped are drawn again, including one that changed colour while outside.
    rows[0]->SetColor(Color{0, 1, 0, 1});
    R(content)->SetAnchoredPosition(Vec2(0, 0));
    bool green = false;
    for (const UiVertex& v : Draw().vertices) green = green || (v.color.g == 1 && v.color.r == 0);
    EXPECT_TRUE(green);
    EXPECT_NEAR(Area(Draw()), 200 * 200 + 200 * 200, 0.5f);
    // Touching the edge is outside; one unit over it is drawn.
    R(content)->SetAnchoredPosition(Vec2(0, -200));  // rows 4 and 5 fill the lower half, row 3 touches
    EXPECT_NEAR(Area(Draw()), 200 * 200 + 200 * 100, 0.5f);
    rows[3]->rectTransform()->SetAnchoredPosition(Vec2(0, 151));
    EXPECT_NEAR(Area(Draw()), 200 * 200 + 200 * 100 + 200 * 1, 0.5f);
    // Still listed for hit tests only where visible.
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vec2(150, 110), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject, &rows[4]->gameObject());
}

TEST_F(GraphicsTest, CanvasGroupAlphaMultipliesDownTheTreeAndImagesBatch) {
    GameObject* outer = Make("outer", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Make("inner", &outer->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    auto* g = inner->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    Image* a = MakeImage("a", Vec2(0), Vec2(10, 10), &inner->transform());
    a->SetColor(Color{1, 1, 1, 0.8f});
    MakeImage("b", Vec2(20, 0), Vec2(10, 10), &inner->transform());
    const CanvasDraw& d = Draw();
    ASSERT_EQ(d.vertices.size(), 8u);
    EXPECT_NEAR(d.vertices[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(d.vertices[4].color.a, 0.25f, 1e-5f);
    EXPECT_EQ(d.commands.size(), 1u);  // same (white) texture: one batch
    g->ignoreParentGroups = true;
    EXPECT_NEAR(Draw().vertices[4].color.a, 0.5f, 1e-5f);
    // Inactive objects draw nothing.
    inner->SetActive(false);
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(GraphicsTest, TheDrawListShowsTheLastUpdateEvenWhenAskedForLate) {
    Image* a = MakeImage("a", Vec2(0), Vec2(10, 10));
    Image* b = MakeImage("b", Vec2(20, 0), Vec2(10, 10));
    a->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(Draw().vertices.size(), 8u);
    EXPECT_FLOAT_EQ(canvas->drawList().vertices[0].color.g, 0.0f);
    // Two updates without a look in between: the list is of the second.
    a->SetColor(Color(0, 1, 0, 1));
    UpdateCanvases();
    b->gameObject().SetActive(false);
    UpdateCanvases();
    const CanvasDraw& d = canvas->drawList();
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(d.vertices[0].color.g, 1.0f);
    // A graphic destroyed between the update and the look is left out, not read.
    b->gameObject().SetActive(true);
    UpdateCanvases();
    Scene::Current().DestroyImmediate(&a->gameObject());
    EXPECT_EQ(canvas->drawList().vertices.size(), 4u);
    EXPECT_EQ(canvas->graphics().size(), 2u);  // as the hit tests of that frame saw them
}

TEST_F(GraphicsTest, GroupsAddedOrRemovedLaterCountAtOnce) {
    GameObject* panel = Make("panel");
    GameObject* leaf = Make("leaf", &panel->transform());
    EXPECT_TRUE(CanvasGroup::Interactable(*leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*leaf), 1.0f);
    auto* g = panel->AddComponent<CanvasGroup>();
    g->interactable = false;
    g->alpha = 0.5f;
    EXPECT_FALSE(CanvasGroup::Interactable(*leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*leaf), 0.5f);
    Scene::Current().Destroy(g);
    Scene::Current().FlushDestroyed();
    EXPECT_TRUE(CanvasGroup::Interactable(*leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*leaf), 1.0f);
}

TEST_F(GraphicsTest, NestedCanvasesWithOverrideSortingDrawAsTheirOwnList) {
    MakeImage("under", Vec2(0), Vec2(10, 10));
    GameObject* popup = Make("popup", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    auto* nested = popup->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    MakeImage("inPopup", Vec2(0), Vec2(20, 20), &popup->transform());
    UpdateCanvases();
    std::vector<CanvasDraw> lists;
    CollectDrawLists(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].vertices.size(), 4u);
    EXPECT_EQ(lists[1].sortOrder, 5);
    EXPECT_NEAR(lists[1].vertices[2].position.x, 20, 0.01f);
    // Without override it is part of its parent's list.
    nested->overrideSorting = false;
    UpdateCanvases();
    CollectDrawLists(lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].vertices.size(), 8u);
}

TEST_F(GraphicsTest, WorldSpaceCanvasesDrawInTheirOwnUnitsWithTheirMatrix) {
    GameObject* go = Scene::Current().CreateObject("HUD");
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(Vec2(200, 100));
    auto* c = go->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    go->transform().SetPosition(Vec3(5, 2, 0));
    go->transform().SetLocalScale(Vec3(0.01f));
    GameObject* child = Make("label", &go->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(50, 50), Vec2(0));
    child->AddComponent<Image>();
    UpdateCanvases();
    std::vector<CanvasDraw> lists;
    CollectDrawLists(lists);
    ASSERT_EQ(lists.size(), 2u);  // world-space first, then the overlay canvas
    EXPECT_TRUE(lists[0].worldSpace);
    EXPECT_NEAR(lists[0].vertices[0].position.x, -100, 0.01f);  // lower-left of the canvas rect
    Vec4 world = lists[0].model * Vec4(lists[0].vertices[0].position, 0, 1);
    EXPECT_NEAR(world.x, 4, 1e-4f);
    EXPECT_NEAR(world.y, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::ui::testing
