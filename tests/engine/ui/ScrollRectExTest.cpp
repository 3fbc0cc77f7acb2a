// The recycling list: counts and places, a long list scrolled end to end with few row objects, selection,
// insert and delete, eased scrolls, and drags handed to an outer view.

#include "engine/ui/ScrollRectEx.h"

#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FrameTime.h"
#include "engine/core/TestLogCapture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui::testing {
namespace {

// Builds the row prefab from JSON text, so each test can choose its own cell size. Both anchors
// sit at the parent's top-left corner, so sizeDelta is the row's whole size and not an amount
// added to a stretched parent.
std::shared_ptr<Prefab> RowTemplate(Vec2 size) {
    std::string text = R"({"name": "Row", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [)" +
                       std::to_string(size.x) + "," + std::to_string(size.y) + R"(]},
        {"type": "Image"}, {"type": "Button"}]})";
    return Prefab::Parse(text, "row");
}

// MakeList builds a list, keeps its scroll view in `scroll` and has ItemSetter record its work in
// `bound` and `setterCalls`. A test then moves the content or changes the rows, and
// ExpectWindowFilled compares the live row objects with `data` and with GetPosition.
class ScrollRectExTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterUiComponents();
        // The scheduler and the frame clock are static and outlive a test, so routines or time
        // left by an earlier one would otherwise run on into this one.
        RoutineScheduler::Clear();
        FrameTime::Reset();
    }
    void TearDown() override {
        RoutineScheduler::Clear();
        UiFixture::TearDown();
    }

    // A list whose visible area is `view` at the screen's lower-left + (100, 100), inside `parent`.
    ScrollRectEx* MakeList(Vec2 view, Vec2 cell, bool horizontal = false, Vec2 spacing = Vec2(0),
                           RectOffset padding = {}, Transform* parent = nullptr) {
        GameObject* go = Make("List", parent, Vec2(0), Vec2(0), Vec2(100, 100), view, Vec2(0));
        go->AddComponent<Image>();
        go->AddComponent<RectMask2D>();
        scroll = go->AddComponent<ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        // Without inertia and with clamping, the content stays where a drag or an eased scroll
        // leaves it and within its range, so tests can compare exact offsets.
        scroll->inertia = false;
        scroll->movementType = MovementType::Clamped;
        GameObject* content = Make("Content", &go->transform());
        scroll->SetContent(R(content));
        auto* list = go->AddComponent<ScrollRectEx>();
        list->CellPrefab = RowTemplate(cell);
        list->Spacing = spacing;
        list->Padding = padding;
        // Keyed by row object, not by row number: when the list gives an object a new number
        // without calling this setter, the entry still tells what the object shows. Past the end
        // of `data` the row number itself is the content, so a test that leaves `data` empty needs
        // no rows of its own.
        list->ItemSetter = [this](CustomScrollRectIndex* row) {
            size_t i = size_t(row->Index());
            bound[row] = i < data.size() ? data[i] : int(i);
            ++setterCalls;
        };
        list->SelectCallback = [this](int i) { selected.push_back(i); };
        UpdateCanvases();
        return list;
    }
    // One pass is one frame: time moves on by 1/60 second, updates run, routines that are due
    // resume, then late updates run. Time goes first so that the other three see the new frame;
    // 120 frames make 2 seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            FrameTime::Advance(1.0f / 60);
            Scene::Current().RunUpdate();
            RoutineScheduler::ResumeDue();
            Scene::Current().RunLateUpdate();
        }
    }
    // Every row of the live window has exactly one live object, bound to its number and in its place.
    void ExpectWindowFilled(ScrollRectEx* list) {
        int first = list->StartLineIndex() * list->PerLineCellNum();
        int end = std::min(list->Total(),
                           list->PerLineCellNum() * (list->StartLineIndex() + list->ViewLineCount()));
        EXPECT_EQ(list->LiveCount(), size_t(std::max(0, end - first)));
        for (int i = first; i < end; ++i) {
            CustomScrollRectIndex* row = list->GetItem(i);
            // A failed ASSERT leaves this helper only and the calling test goes on; it is needed
            // because the checks below dereference `row`.
            ASSERT_NE(row, nullptr) << "row " << i;
            EXPECT_TRUE(row->gameObject().activeSelf());
            EXPECT_EQ(bound[row], size_t(i) < data.size() ? data[size_t(i)] : i);
            Vec3 at = row->transform().localPosition();
            Vec3 want = list->GetPosition(i);
            EXPECT_NEAR(at.x, want.x, 0.01f);
            EXPECT_NEAR(at.y, want.y, 0.01f);
        }
    }
    float ContentY() { return scroll->content()->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    std::map<CustomScrollRectIndex*, int> bound;  // what ItemSetter put on each row object
    std::vector<int> data;                        // the rows' contents, when a test keeps them
    int setterCalls = 0;
    std::vector<int> selected;
};

TEST_F(ScrollRectExTest, LinesCellsAndCentring) {
    struct Case {
        Vec2 view, cell, spacing;
        // In a horizontal list a line is a column filled downwards. In the last case two cells of
        // 150 fit the height of 300, so row 3 is the second cell of column 1, centred at x 100 +
        // 50 and y -(150 + 75).
        bool horizontal;
        int lines, perLine, extra;
        int row;
        Vec2 place;  // GetPosition(row)
    } cases[] = {
        {{300, 300}, {300, 100}, {0, 0}, false, 4, 1, 0, 2, {150, -250}},  // ceiling(3) + 1
        {{300, 300}, {100, 100}, {0, 0}, false, 4, 3, 0, 4, {150, -150}},
        {{350, 300}, {100, 100}, {10, 5}, false, 4, 3, 15, 4, {175, -155}},
        {{300, 290}, {400, 100}, {0, 0}, false, 4, 1, 0, 1, {200, -150}},  // wider than the view: one per
                                                                           // line
        {{300, 300}, {100, 150}, {0, 0}, true, 4, 2, 0, 3, {150, -225}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.view.x << "x" << c.view.y << " cell " << c.cell.x << "x" << c.cell.y);
        // Clearing the scene takes the previous case's canvas with it, so `canvas` has to be made
        // anew before MakeList builds on it.
        Scene::Current().Clear();
        canvas = MakeCanvas("Canvas", 0);
        ScrollRectEx* list = MakeList(c.view, c.cell, c.horizontal, c.spacing);
        list->SetTotal(20);
        EXPECT_EQ(list->ViewLineCount(), c.lines);
        EXPECT_EQ(list->PerLineCellNum(), c.perLine);
        // The centring space lies across the scroll direction: at the top for a horizontal list,
        // at the left for a vertical one.
        EXPECT_EQ(c.horizontal ? list->ExtraPadding().top : list->ExtraPadding().left, c.extra);
        Vec3 p = list->GetPosition(c.row);
        EXPECT_NEAR(p.x, c.place.x, 0.01f);
        EXPECT_NEAR(p.y, c.place.y, 0.01f);
        ExpectWindowFilled(list);
    }
}

TEST_F(ScrollRectExTest, TenThousandRowsScrolledEndToEndKeepOnlyTheVisibleRowObjects) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 30));
    list->SetTotal(10000);
    EXPECT_EQ(scroll->content()->sizeDelta().y, 300000);
    const size_t objects = scroll->content()->transform().childCount();
    EXPECT_EQ(objects, 11u);  // ceiling(300 / 30) + 1 lines
    int lastStart = list->StartLineIndex();
    int lineChanges = 0;
    // A step of 13.7 is less than half a row of 30, so the start line moves by one at most and
    // many steps stay within a line. Those steps must not call the setter at all.
    for (float y = 0; y <= 300000 - 300; y += 13.7f) {
        int before = setterCalls;
        // The test moves the content and calls the list's handler itself, so the setter calls
        // counted from `before` belong to this one step.
        scroll->content()->SetAnchoredPosition(Vec2(0, y));
        list->OnValueChanged();
        if (list->StartLineIndex() != lastStart) {
            ++lineChanges;
            lastStart = list->StartLineIndex();
        } else {
            EXPECT_EQ(setterCalls, before) << "rebound without a line change at " << y;
        }
        // The full check walks the whole window, so it runs only on steps whose offset, cut to an
        // integer, is a multiple of 997, beginning with 0.
        if (int(y) % 997 == 0) ExpectWindowFilled(list);
    }
    scroll->SetVerticalNormalizedPosition(0);
    ExpectWindowFilled(list);
    EXPECT_NE(list->GetItem(9999), nullptr);
    // The start line travels from 0 to about 9990 and no step can skip a line, so close to ten
    // thousand changes are due.
    EXPECT_GT(lineChanges, 9000);
    // No row object was made for the whole trip.
    EXPECT_EQ(scroll->content()->transform().childCount(), objects);
    EXPECT_EQ(list->LiveCount() + list->PooledCount(), objects);
}

TEST_F(ScrollRectExTest, TotalsAndSelection) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100));
    std::map<int, bool> shown;
    // `shown` is keyed by the number the row has when the setter runs, so an entry turns false
    // only if the list also calls the setter for the row that loses the selection.
    list->SelectSetter = [&](CustomScrollRectIndex* row, bool on) { shown[row->Index()] = on; };
    list->SetTotal(10);
    EXPECT_EQ(list->SelectIndex(), 0);  // nothing was selected: row 0
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_TRUE(shown[0]);

    list->SelectItem(2);
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[2]);
    list->SelectItem(2);  // the same row again only calls back
    EXPECT_EQ(selected, (std::vector<int>{0, 2, 2}));
    list->CannelSelect();
    EXPECT_EQ(list->SelectIndex(), -1);
    EXPECT_FALSE(shown[2]);

    // With a total of 3 the rows are 0 to 2, so 3 is the first number that no longer exists.
    list->SelectItem(3);
    list->SetTotal(3);  // the selection fell off the end: back to row 0
    EXPECT_EQ(list->SelectIndex(), 0);
    list->SetTotal(0);
    EXPECT_EQ(list->SelectIndex(), -1);
    EXPECT_EQ(list->LiveCount(), 0u);
    // Row objects that stay under the content of an empty list must be inactive, or they would
    // still be drawn.
    for (int i = 0; i < int(scroll->content()->transform().childCount()); ++i)
        EXPECT_FALSE(scroll->content()->transform().GetChild(i)->gameObject().activeSelf());
    list->SetTotal(-5);
    EXPECT_EQ(list->Total(), 0);
}

TEST_F(ScrollRectExTest, ClickingARowSelectsItWhenAsked) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100));
    list->ClickAutoSelect = true;
    std::vector<int> clicked;
    list->ItemClick = [&](CustomScrollRectIndex* row) { clicked.push_back(row->Index()); };
    list->SetTotal(10);
    // SetTotal made the rows after the update inside MakeList, so the canvases are updated again
    // before the pointer is tested against them.
    UpdateCanvases();
    EventSystem::PointerDown(1, Vec2(250, 250));  // row 1: 100 to 200 below the top at y 400
    EventSystem::PointerUp(1, Vec2(250, 250));
    EXPECT_EQ(clicked, std::vector<int>{1});
    // SetTotal had already selected row 0, so a selection of 1 has to come from the click.
    EXPECT_EQ(list->SelectIndex(), 1);
}

TEST_F(ScrollRectExTest, InsertAndDeleteMoveRowsAndSelection) {
    TestLogCapture log;
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100));
    int next = 0;
    // Each row gets a number that is never used again, so a row object showing the wrong row
    // cannot match by chance.
    for (int i = 0; i < 10; ++i) data.push_back(next++);
    // The owner changes its rows first, then tells the list; shifted row objects keep what they show.
    auto insert = [&](int at) {
        data.insert(data.begin() + at, next++);
        list->AddItem(at);
    };
    auto erase = [&](int at) {
        data.erase(data.begin() + at);
        list->DeleteItem(at);
    };
    list->SetTotal(10);
    // Only rows 0 to 3 are in the window, so this selection is held by number, without a live row
    // object.
    list->SelectItem(5);
    erase(5);  // the selected row: no selection
    EXPECT_EQ(list->SelectIndex(), -1);
    EXPECT_EQ(list->Total(), 9);
    // The selection now goes from 5 to 4 when row 2 is erased, and back to 5 when a row goes in at
    // 0, while the total goes 9, 8, 9.
    list->SelectItem(5);
    erase(2);  // a row before it: the selection moves down
    EXPECT_EQ(list->SelectIndex(), 4);
    ExpectWindowFilled(list);
    insert(0);
    EXPECT_EQ(list->SelectIndex(), 5);
    EXPECT_EQ(list->Total(), 9);
    ExpectWindowFilled(list);
    insert(2);  // inside the window
    ExpectWindowFilled(list);
    // The total is 10 at this point, and a place equal to the total appends.
    insert(10);  // at the end
    EXPECT_EQ(list->Total(), 11);

    // Far down the list, rows inserted or deleted before the window leave no hole in it.
    while (data.size() < 100) data.push_back(next++);
    list->SetTotal(100);
    // At 5000 with rows of 100 the window is rows 50 to 53. Changes at 0 and 3 therefore shift the
    // number of each live row, while 51 falls among them.
    scroll->content()->SetAnchoredPosition(Vec2(0, 5000));
    list->OnValueChanged();
    insert(0);
    ExpectWindowFilled(list);
    erase(0);
    erase(3);
    ExpectWindowFilled(list);
    erase(51);  // inside the window
    ExpectWindowFilled(list);
    EXPECT_TRUE(log.errors.empty());

    // The list is called without the lambdas, so `data` keeps matching a total that must not
    // change. With 98 rows, 98 is the first bad place to delete; adding at 98 would append, so 99
    // is the first bad place to add.
    for (int bad : {-1, 98, 1000}) list->DeleteItem(bad);
    for (int bad : {-1, 99, 1000}) list->AddItem(bad);
    EXPECT_EQ(list->Total(), 98);
    // The three refused deletes are logged first, as entries 0 to 2, and the three refused adds
    // follow from entry 3.
    ASSERT_EQ(log.errors.size(), 6u);
    EXPECT_EQ(log.errors[0], "Delete Error Index: -1");
    EXPECT_EQ(log.errors[3], "Add Error Index: -1");
    ExpectWindowFilled(list);
}

TEST_F(ScrollRectExTest, EasedScrollsArriveAndCallBack) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100));
    list->SetTotal(50);
    // The content is 5000 high and the view 300, so offsets run from 0 to 4700. Row 20 begins at
    // 2000: the middle takes off (300 - 100) / 2 and gives 1900, the bottom takes off 200 and
    // gives 1800. Row 0 to the bottom would be -200 and row 49 to the top 4900, so both are cut to
    // the range.
    struct Case {
        const char* name;
        std::function<void(ScrollRectEx::RowAction)> start;
        float y;
        int row;
    } cases[] = {
        {"row 20 to the top", [&](auto cb) { list->ScrollIndexToBegin(20, cb); }, 2000, 20},
        {"row 20 to the middle", [&](auto cb) { list->ScrollIndexToCenter(20, cb); }, 1900, 20},
        {"row 20 to the bottom", [&](auto cb) { list->ScrollIndexToEnd(20, cb); }, 1800, 20},
        {"row 0 to the bottom stays at the top", [&](auto cb) { list->ScrollIndexToEnd(0, cb); }, 0, 0},
        {"the last row to the top stops at the end", [&](auto cb) { list->ScrollIndexToBegin(49, cb); }, 4700,
         49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomScrollRectIndex* arrived = nullptr;
        int calls = 0;
        // The callback writes to locals of this loop pass, so the scroll has to finish within the
        // frames run below, before they go out of scope.
        c.start([&](CustomScrollRectIndex* row) {
            arrived = row;
            ++calls;
        });
        Frames(120);
        EXPECT_FLOAT_EQ(ContentY(), c.y);
        EXPECT_EQ(calls, 1);
        ASSERT_NE(arrived, nullptr);
        EXPECT_EQ(arrived->Index(), c.row);
        ExpectWindowFilled(list);
    }
    list->ScrollToEnd();
    Frames(120);
    EXPECT_FLOAT_EQ(ContentY(), 4700);
    list->ScrollIndexToBegin(10, {}, true);  // at once, no frames
    EXPECT_FLOAT_EQ(ContentY(), 1000);
    ExpectWindowFilled(list);
}

TEST_F(ScrollRectExTest, ScrollingToARowOnlyWhenItIsNotFullyVisible) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100));
    list->SetTotal(50);
    scroll->content()->SetAnchoredPosition(Vec2(0, 150));  // rows 1 (half), 2, 3, 4 (half)
    list->OnValueChanged();
    // The view covers 150 to 450 and row 2 covers 200 to 300, so it is fully visible and no scroll
    // starts.
    list->ScrollToItem(2);
    EXPECT_FALSE(list->scrolling);
    Frames(60);
    EXPECT_FLOAT_EQ(ContentY(), 150);

    list->ScrollToItem(1);  // cut at the top: to the top
    EXPECT_TRUE(list->scrolling);
    // Row 4 would have taken the content to 300, so the 100 expected below shows that this call
    // changed nothing.
    list->ScrollToItem(4);  // refused while one runs
    Frames(120);
    EXPECT_FALSE(list->scrolling);
    EXPECT_FLOAT_EQ(ContentY(), 100);

    // At 100 the window is rows 1 to 4, so row 4 has an object although it begins right at the
    // view's lower edge. Putting row 5 at the bottom gives 500 - 200 = 300.
    list->GetItem(4)->ScrollToSelf();  // cut at the bottom: the next row to the bottom
    Frames(120);
    EXPECT_FLOAT_EQ(ContentY(), 300);

    list->ScrollToItem(40);  // no live object: nothing
    Frames(10);
    EXPECT_FLOAT_EQ(ContentY(), 300);
    // At 300 the window begins at row 3, so row 0 has no live object either; unlike row 40 it
    // scrolls all the same.
    list->ScrollToItem(0);  // row 0 always scrolls to the beginning
    Frames(120);
    EXPECT_FLOAT_EQ(ContentY(), 0);
}

TEST_F(ScrollRectExTest, AHorizontalListScrollsARowIntoViewToo) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(100, 300), true);
    list->SetTotal(50);
    auto x = [&] { return scroll->content()->anchoredPosition().x; };
    // The content moves left as the list scrolls on, so the offsets are negative: -150 shows the
    // stretch from 150 to 450.
    scroll->content()->SetAnchoredPosition(Vec2(-150, 0));  // rows 1 (half), 2, 3, 4 (half)
    list->OnValueChanged();
    EXPECT_EQ(list->StartLineIndex(), 1);
    ExpectWindowFilled(list);
    list->ScrollToItem(2);
    EXPECT_FALSE(list->scrolling);
    list->ScrollToItem(1);  // cut on the left: to the left edge
    Frames(120);
    EXPECT_FLOAT_EQ(x(), -100);
    // Row 5 begins at 500 and ends up 200 from the left edge of the view, which gives -(500 - 200)
    // = -300.
    list->GetItem(4)->ScrollToSelf();  // cut on the right: the next row to the right edge
    Frames(120);
    EXPECT_FLOAT_EQ(x(), -300);
    ExpectWindowFilled(list);
}

TEST_F(ScrollRectExTest, ReadFromAPrefabItFindsItsContentBeforeTheScrollViewStarts) {
    // Padding is read as left, right, top, bottom. The ScrollRect here names no content, so the
    // list has to find the nested Content object by itself.
    auto prefab = Prefab::Parse(R"({"name": "Log", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 300]},
        {"type": "ScrollRect", "horizontal": false},
        {"type": "ScrollRectEx", "padding": [10, 10, 5, 5], "spacing": [0, 4], "clickAutoSelect": true}],
      "children": [{"name": "Viewport", "components": [{"type": "RectTransform"}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}]})",
                                "log");
    ASSERT_NE(prefab, nullptr);
    GameObject* go = Instantiate(*prefab, &canvas->transform());
    auto* list = go->GetComponent<ScrollRectEx>();
    // The row prefab is set before SetTotal, which makes the row objects at once. Its width of 280
    // is the view's 300 less the side paddings.
    list->CellPrefab = RowTemplate(Vec2(280, 30));
    list->SetTotal(100);  // before any frame
    ASSERT_NE(list->Content(), nullptr);
    EXPECT_EQ(list->Content()->gameObject().name(), "Content");
    EXPECT_TRUE(list->ClickAutoSelect);
    EXPECT_EQ(list->Padding.left, 10);
    EXPECT_EQ(list->Padding.bottom, 5);
    EXPECT_EQ(list->ViewLineCount(), 10);  // ceiling(300 / 34) + 1
    // The centre of row 1 lies half a row (15), one row with its gap (30 + 4) and the top padding
    // (5) below the content's top.
    EXPECT_NEAR(list->GetPosition(1).y, -(15 + 34 + 5), 0.01f);
    // Gaps stand only between rows, so 100 rows have 99 of them; with 5 of padding at each end the
    // height is 3406.
    EXPECT_FLOAT_EQ(list->Content()->sizeDelta().y, 100 * 30 + 99 * 4 + 10);
    EXPECT_EQ(list->LiveCount(), 10u);
}

TEST_F(ScrollRectExTest, APlayerDragStopsAnEasedScrollWithoutItsCallback) {
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100));
    list->SetTotal(50);
    int calls = 0;
    list->ScrollIndexToBegin(40, [&](CustomScrollRectIndex*) { ++calls; });
    // Three frames are enough to leave 0 but not to reach 4000, so the press below lands while the
    // scroll is still running.
    Frames(3);
    float mid = ContentY();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 4000);
    EventSystem::PointerDown(1, Vec2(250, 250));
    EventSystem::PointerMove(1, Vec2(250, 280));
    // The pointer stays down for 2 seconds, the time in which the eased scrolls tested above
    // arrive, so a scroll that had not been stopped would reach 4000 and call back.
    Frames(120);
    EventSystem::PointerUp(1, Vec2(250, 280));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(list->scrolling);
    EXPECT_LT(ContentY(), 4000);
}

TEST_F(ScrollRectExTest, ADragAcrossTheListGoesToTheOuterView) {
    // A horizontal pager holding a vertical list.
    GameObject* pager = Make("Pager", nullptr, Vec2(0), Vec2(0), Vec2(0), Vec2(750, 1334), Vec2(0));
    pager->AddComponent<Image>();
    auto* outer = pager->AddComponent<ScrollRect>();
    outer->vertical = false;
    outer->inertia = false;
    outer->movementType = MovementType::Clamped;
    // The pages are 2250 wide in a view of 750, which leaves the outer view 1500 to scroll
    // sideways.
    GameObject* pages =
        Make("Pages", &pager->transform(), Vec2(0), Vec2(0, 1), Vec2(0), Vec2(2250, 0), Vec2(0));
    outer->SetContent(R(pages));
    // MakeList points `scroll` at the inner list's view, so from here on `scroll` and ContentY
    // mean the list and `outer` the pager.
    ScrollRectEx* list = MakeList(Vec2(300, 300), Vec2(300, 100), false, Vec2(0), {}, &pages->transform());
    list->ParentScroller = outer;
    list->SetTotal(50);
    UpdateCanvases();

    Vec2 p(250, 250);
    EventSystem::PointerDown(1, p);
    EventSystem::PointerMove(1, p + Vec2(-40, 10));  // more sideways than up
    EXPECT_TRUE(list->isToParent);
    // The list's own view is off while the drag belongs to the outer one, so one pointer cannot
    // scroll both; it has to be on again after the release.
    EXPECT_FALSE(scroll->enabled());
    EventSystem::PointerMove(1, p + Vec2(-120, 20));
    EventSystem::PointerUp(1, p + Vec2(-120, 20));
    EXPECT_LT(R(pages)->anchoredPosition().x, -50);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_TRUE(scroll->enabled());

    float pagesX = R(pages)->anchoredPosition().x;
    // The pages have moved left by 50 to 120, so the list, which began at 100 to 400, still covers
    // x 150.
    Vec2 q(p.x - 120 + 20, p.y);  // the list moved with its page
    EventSystem::PointerDown(1, q);
    EventSystem::PointerMove(1, q + Vec2(5, 40));  // mostly up: the list's own drag
    EventSystem::PointerMove(1, q + Vec2(5, 90));
    EventSystem::PointerUp(1, q + Vec2(5, 90));
    // The flag from the first drag must not carry over, or this upward drag would go to the pager
    // as well.
    EXPECT_FALSE(list->isToParent);
    EXPECT_GT(ContentY(), 40);
    EXPECT_FLOAT_EQ(R(pages)->anchoredPosition().x, pagesX);
}

}  // namespace
}  // namespace engine::ui::testing
