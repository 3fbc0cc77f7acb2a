/*
 * Turns the content's scroll position into a first visible line and keeps a row object bound to
 * each row number in the window that starts there. A scroll notification, a resize, a new total,
 * an insert or a delete recomputes that window, sends rows outside it to the pool and binds pooled
 * rows to the numbers that lack one. SetUp has to succeed first, because it finds the content and
 * measures the cell that the layout arithmetic rests on. Eased scrolls move the content step by
 * step through the same update, and mScrollID tells a running scroll whether it is still the
 * current one.
 */
#include "engine/ui/ScrollRectEx.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {
// However large a view or small a cell, the live window stays a sane number of lines.
constexpr int32_t kMaxViewLines = 4096;
}  // namespace

// ---- CustomScrollRectIndex ----

void CustomScrollRectIndex::SetIndex(int32_t index) {
    mIndex = index;
    // Without a list only the number is stored, so SetScroller has to come before SetIndex for the
    // row to be placed.
    if (ScrollRectEx* s = scroller_.Get()) transform().SetLocalPosition(s->GetPosition(index));
}

void CustomScrollRectIndex::ScrollToSelf(std::function<void(CustomScrollRectIndex*)> afterAction) {
    ScrollRectEx* s = scroller_.Get();
    // A request made during an eased scroll is dropped, together with its afterAction.
    if (!s || s->scrolling) return;
    s->ScrollToItem(mIndex, std::move(afterAction), false);
}

// ---- set-up and counts ----

void ScrollRectEx::Awake() {
    // With no template known yet, set-up would measure a zero cell and settle on one line. It
    // therefore waits for Start or the first call that needs it, which leaves the owner time to
    // assign CellPrefab.
    if (CellPrefab || !cellPrefabPath_.empty()) SetUp();
}

void ScrollRectEx::Start() { SetUp(); }

// Runs its work once and returns true from then on. It returns false while the scroll view or its
// content can't be found, and a later call then tries again.
bool ScrollRectEx::SetUp() {
    if (setUp_) return true;
    if (!CellPrefab && !cellPrefabPath_.empty()) {
        CellPrefab = AssetStore::LoadAs<Prefab>(cellPrefabPath_, AssetKind::Prefab);
        if (!CellPrefab) Log::Error("ScrollRectEx: no row template \"" + cellPrefabPath_ + "\"");
        // Cleared even when loading failed, so the load is tried, and its error logged, only once.
        cellPrefabPath_.clear();
    }
    if (!Scroller && !scrollerPath_.empty())
        if (Transform* t = transform().Find(scrollerPath_))
            Scroller = t->gameObject().GetComponent<ScrollRect>();
    if (!Scroller) Scroller = gameObject().GetComponentInChildren<ScrollRect>(true);
    ScrollRect* scroller = Scroller.Get();
    if (!scroller) return false;
    if (!scroller->content()) {
        // The scroll view finds its content when it starts; the list may need it sooner.
        Transform& st = scroller->transform();
        Transform* c = st.Find("Viewport/Content");
        if (!c) c = st.Find("Content");
        if (c) scroller->SetContent(c->gameObject().GetComponent<RectTransform>());
    }
    RectTransform* content = scroller->content();
    if (!content) return false;
    // The content and the direction must be stored before ResetCount, which builds the first row
    // under mContent and picks its axes by mHorizontal.
    mContent = content;
    mHorizontal = scroller->horizontal;
    // A top-left pivot makes the content's local x grow to the right from 0 and y fall from 0,
    // which is what GetPosition computes. The anchors stretch the content across the scroll
    // direction, so a size delta of 0 there means as wide (or as high) as its parent, and
    // UpdateTotalSize sets only the other axis.
    content->SetPivot(Vec2(0, 1));
    if (mHorizontal)
        content->SetAnchors(Vec2(0, 0), Vec2(0, 1));
    else
        content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    content->SetSizeDelta(Vec2(0));
    setUp_ = true;
    ResetCount();
    // Remembered so that LateUpdate lays the rows out again only after a real change of size.
    lastSize_ = OwnSize();
    // The listener holds a plain pointer to this list. OnDestroy has to remove it with the same
    // {this, 1} key, or the scroll view could call into a destroyed object.
    scroller->onValueChanged.AddListener([this](Vec2) { OnValueChanged(); }, {this, 1});
    return true;
}

void ScrollRectEx::OnDisable() {
    ++mScrollID;  // the eased scroll's routine stops with the component
    // The stopped routine can no longer clear the flag, and a flag left set would make
    // _ScrollToItem refuse later requests.
    scrolling = false;
}

void ScrollRectEx::OnDestroy() {
    if (ScrollRect* s = Scroller.Get()) s->onValueChanged.RemoveListener({this, 1});
}

Vec2 ScrollRectEx::OwnSize() const {
    RectTransform* r = RectOf(gameObject());
    return r ? r->rect().size() : Vec2(0);
}

RectTransform* ScrollRectEx::Viewport() const {
    ScrollRect* s = Scroller.Get();
    return s ? s->viewport() : nullptr;
}

// Measured once and cached, so a later change to the template's size has no effect. If no row can
// be made the result is zero and the next call tries again.
Vec2 ScrollRectEx::CellSize() {
    if (cellSizeKnown_) return cellSize_;
    // The template's own rectangle: build the first row now and keep it for reuse.
    if (CustomScrollRectIndex* row = MakeRow()) {
        if (RectTransform* r = RectOf(row->gameObject())) cellSize_ = r->rect().size();
        row->gameObject().SetActive(false);
        // The measured row waits in the pool, inactive, and becomes the first one CreateItem hands
        // out.
        mUnUsedQueue.push_back(row);
        cellSizeKnown_ = true;
    }
    return cellSize_;
}

CustomScrollRectIndex* ScrollRectEx::MakeRow() {
    RectTransform* content = mContent.Get();
    GameObject* go = content && CellPrefab ? Instantiate(*CellPrefab, &content->transform()) : nullptr;
    if (!go) return nullptr;
    auto* row = go->GetComponent<CustomScrollRectIndex>();
    if (!row) row = go->AddComponent<CustomScrollRectIndex>();
    // The click listener is added once per object, not once per binding. It captures the row
    // object instead of a number, because reuse changes the number and OnClickItem reads the
    // current one. The Refs turn a click into nothing once the list or the row is gone.
    if (auto* button = go->GetComponent<Button>()) {
        Ref<ScrollRectEx> self(this);
        Ref<CustomScrollRectIndex> rowRef(row);
        button->onClick.AddListener([self, rowRef] {
            if (self && rowRef) self->OnClickItem(rowRef.Get());
        });
    }
    return row;
}

// Works out how many lines the window holds, how many cells fit in a line and the margin that
// centres them. For example, take a vertical view of 320 x 500, cells of 90 x 100, spacing 10 and
// left and right padding 10. Lines: ceil(500 / 110) + 1 = 6. Cells per line: floor((320 - 20 + 10)
// / 100) = 3. These take 3 * 100 - 10 + 20 = 310, so the margin is 5 on each side.
void ScrollRectEx::ResetCount() {
    Vec2 size = OwnSize();
    Vec2 cell = CellSize();
    float w = size.x, h = size.y, cw = cell.x, ch = cell.y, sx = Spacing.x, sy = Spacing.y;
    float lineStep = mHorizontal ? cw + sx : ch + sy;
    float cellStep = mHorizontal ? ch + sy : cw + sx;
    // A zero step would divide by zero below, so the counts fall back to one line of one cell.
    if (lineStep <= 0 || cellStep <= 0) {
        Log::Error("ScrollRectEx: \"" + gameObject().name() + "\" has no row size; showing one line");
        mViewLineCount = 1;
        mPerLineCellNum = 1;
        mExtraPadding = {};
        return;
    }
    float extent = mHorizontal ? w : h;
    float across = mHorizontal ? h : w;
    float padA = mHorizontal ? float(Padding.top) : float(Padding.left);
    float padB = mHorizontal ? float(Padding.bottom) : float(Padding.right);
    float gap = mHorizontal ? sy : sx;
    // The extra line covers a view that cuts through a line at both ends. The clamp is done in
    // float, before the cast, since casting a value too large for int32_t is undefined.
    mViewLineCount =
        static_cast<int32_t>(std::clamp(std::ceil(extent / lineStep) + 1, 1.0f, float(kMaxViewLines)));
    // One gap is added because n cells have only n - 1 gaps between them. A result below 2,
    // negative ones included, becomes one cell per line, even if that cell is wider than the view.
    float per = std::floor((across - padA - padB + gap) / cellStep);
    mPerLineCellNum = per < 2 ? 1 : static_cast<int32_t>(std::min(per, float(kMaxViewLines)));
    int extra =
        static_cast<int>(std::max(0.0f, (across - (cellStep * mPerLineCellNum - gap + padA + padB)) * 0.5f));
    mExtraPadding = {};
    if (mHorizontal)
        mExtraPadding.top = mExtraPadding.bottom = extra;
    else
        mExtraPadding.left = mExtraPadding.right = extra;
}

Vec3 ScrollRectEx::GetPosition(int32_t r) {
    Vec2 cell = CellSize();
    int32_t per = std::max(1, mPerLineCellNum);
    float line = float(r / per), place = float(r % per);
    float x, y;
    if (mHorizontal) {
        x = cell.x * 0.5f + (cell.x + Spacing.x) * line + Padding.left + mExtraPadding.left;
        y = -(cell.y * 0.5f + (cell.y + Spacing.y) * place + Padding.top + mExtraPadding.top);
    } else {
        x = cell.x * 0.5f + (cell.x + Spacing.x) * place + Padding.left + mExtraPadding.left;
        y = -(cell.y * 0.5f + (cell.y + Spacing.y) * line + Padding.top + mExtraPadding.top);
    }
    return Vec3(x, y, 0);
}

int32_t ScrollRectEx::GetStartLineIndex() {
    RectTransform* content = mContent.Get();
    if (!content) return 0;
    Vec2 cell = CellSize();
    Vec2 p = content->anchoredPosition();
    float step = mHorizontal ? cell.x + Spacing.x : cell.y + Spacing.y;
    if (step <= 0) return 0;
    float line =
        mHorizontal ? std::floor(-(p.x + Padding.left) / step) : std::floor((p.y - Padding.top) / step);
    if (!(line > 0)) return 0;  // NaN too
    return line > float(INT32_MAX / 2) ? INT32_MAX / 2 : static_cast<int32_t>(line);
}

// The window is half open and also ends at mTotal. The products are 64-bit because a large start
// line times the cells per line can exceed int32_t. FillLiveWindow uses the same bounds; if the
// two differed, rows would be created only to be recycled.
bool ScrollRectEx::InLiveWindow(int32_t index, int32_t start) const {
    int64_t first = int64_t(start) * mPerLineCellNum;
    int64_t end = int64_t(mPerLineCellNum) * (int64_t(start) + mViewLineCount);
    return index >= 0 && index >= first && index < end && index < mTotal;
}

void ScrollRectEx::UpdateTotalSize() {
    RectTransform* content = mContent.Get();
    if (!content) return;
    Vec2 size = OwnSize(), cell = CellSize();
    int32_t per = std::max(1, mPerLineCellNum);
    // A partly filled line counts as a whole one: 10 rows at 3 per line make 3 + 1 = 4 lines.
    float lines = float(mTotal / per + (mTotal % per ? 1 : 0));
    // The content is never made smaller than this object's own rectangle, which also covers an
    // empty list, where lines - 1 is negative.
    if (mHorizontal)
        content->SetSizeDelta(Vec2(
            std::max(size.x, cell.x * lines + Spacing.x * (lines - 1) + Padding.left + Padding.right), 0));
    else
        content->SetSizeDelta(Vec2(
            0, std::max(size.y, cell.y * lines + Spacing.y * (lines - 1) + Padding.top + Padding.bottom)));
}

// ---- live rows ----

void ScrollRectEx::RecycleOutViewItem() {
    int32_t start = GetStartLineIndex();
    // Goes backwards so that erasing an entry doesn't shift those still to be visited. References
    // to destroyed rows are dropped here too.
    for (size_t i = mItemList.size(); i-- > 0;) {
        CustomScrollRectIndex* row = mItemList[i].Get();
        if (row && InLiveWindow(row->Index(), start)) continue;
        if (row) {
            row->gameObject().SetActive(false);
            mUnUsedQueue.push_back(row);
        }
        mItemList.erase(mItemList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Binds a pooled or new row to the index. The caller makes sure that no live row has this number
// yet, as GetItem would return only one of the two. With `automatic` false, rows outside the
// window are recycled afterwards, and that can include the row just made.
void ScrollRectEx::CreateItem(int32_t index, bool automatic) {
    CustomScrollRectIndex* row = nullptr;
    // Rows destroyed while they waited in the pool come out as null and are skipped.
    while (!row && !mUnUsedQueue.empty()) {
        row = mUnUsedQueue.front().Get();
        mUnUsedQueue.pop_front();
    }
    if (!row) {
        CellSize();  // builds the first row, if there is none yet
        while (!row && !mUnUsedQueue.empty()) {
            row = mUnUsedQueue.front().Get();
            mUnUsedQueue.pop_front();
        }
    }
    if (!row) row = MakeRow();
    if (!row) {
        Log::Error("ScrollRectEx: \"" + gameObject().name() + "\" cannot make a row (no template)");
        return;
    }
    row->gameObject().SetActive(true);
    row->SetScroller(this);
    row->SetIndex(index);
    // The row is listed before the setters run, so GetItem already finds it from inside them.
    mItemList.push_back(row);
    if (ItemSetter) ItemSetter(row);
    if (SelectSetter) SelectSetter(row, index == mSelectIndex);
    if (!automatic) RecycleOutViewItem();
}

void ScrollRectEx::FillLiveWindow() {
    int32_t start = GetStartLineIndex();
    int64_t first = int64_t(start) * mPerLineCellNum;
    int64_t end = std::min<int64_t>(int64_t(mPerLineCellNum) * (int64_t(start) + mViewLineCount), mTotal);
    for (int64_t i = first; i < end; ++i)
        if (!GetItem(static_cast<int32_t>(i))) CreateItem(static_cast<int32_t>(i), true);
}

void ScrollRectEx::OnValueChanged() {
    if (isToParent || !IsActiveAndEnabled() || !SetUp()) return;
    int32_t start = GetStartLineIndex();
    // Movement within one line leaves the set of live rows unchanged, so only a new start line
    // costs work. Recycling comes first, which lets the fill reuse the rows just released.
    if (start != mStartLineIndex) {
        RecycleOutViewItem();
        mStartLineIndex = start;
        FillLiveWindow();
    }
    for (const auto& action : OtherScrollAction)
        if (action) action();
}

void ScrollRectEx::LateUpdate() {
    if (!setUp_) return;
    Vec2 size = OwnSize();
    if (size == lastSize_) return;
    lastSize_ = size;
    // The cells per line must be known before the content's length and the row positions can be
    // computed from them.
    ResetCount();
    UpdateTotalSize();
    // Cells per line and the centring margin may have changed: every live row to its new place.
    for (auto& ref : mItemList)
        if (CustomScrollRectIndex* row = ref.Get()) row->SetIndex(row->Index());
    // No real start line is -1, so OnValueChanged rebuilds the window even if the first line
    // stayed the same.
    mStartLineIndex = -1;
    OnValueChanged();
}

// Also serves as a reload: live rows that stay in the window get both setters again, since the
// data behind their numbers may have changed.
void ScrollRectEx::SetTotal(int32_t total) {
    if (!SetUp()) {
        Log::Error("ScrollRectEx: \"" + gameObject().name() + "\" has no scroll view with a content");
        return;
    }
    // Set before recycling, so that rows past the new end leave the window.
    mTotal = std::max(0, total);
    UpdateTotalSize();
    RecycleOutViewItem();
    mStartLineIndex = GetStartLineIndex();
    int64_t first = int64_t(mStartLineIndex) * mPerLineCellNum;
    int64_t end =
        std::min<int64_t>(int64_t(mPerLineCellNum) * (int64_t(mStartLineIndex) + mViewLineCount), mTotal);
    for (int64_t i = first; i < end; ++i) {
        auto index = static_cast<int32_t>(i);
        if (CustomScrollRectIndex* row = GetItem(index)) {
            row->SetIndex(index);
            if (ItemSetter) ItemSetter(row);
            if (SelectSetter) SelectSetter(row, index == mSelectIndex);
        } else {
            CreateItem(index, true);
        }
    }
    // A list that isn't empty gets row 0 selected when nothing was selected or the selection lies
    // past the new end. SelectCallback runs for that as well.
    if (mTotal <= 0)
        mSelectIndex = -1;
    else if (mSelectIndex == -1 || mSelectIndex >= mTotal)
        SelectItem(0);
}

void ScrollRectEx::Refresh() {
    for (size_t i = mItemList.size(); i-- > 0;) {
        CustomScrollRectIndex* row = mItemList[i].Get();
        if (!row) continue;
        if (ItemSetter) ItemSetter(row);
        if (SelectSetter) SelectSetter(row, row->Index() == mSelectIndex);
    }
}

CustomScrollRectIndex* ScrollRectEx::GetItem(int32_t index) const {
    for (const auto& ref : mItemList)
        if (CustomScrollRectIndex* row = ref.Get(); row && row->Index() == index) return row;
    return nullptr;
}

// ---- selection ----

void ScrollRectEx::SelectItem(int32_t index) {
    if (index < 0) {
        CannelSelect();
        return;
    }
    if (index != mSelectIndex) {
        if (mSelectIndex != -1) InternalSelectItem(mSelectIndex, false);
        InternalSelectItem(index, true);
    } else if (SelectCallback) {
        SelectCallback(index);
    }
}

// Only a live row is restyled. One outside the window gets its state from CreateItem, which
// compares its number with mSelectIndex. Deselecting leaves mSelectIndex alone and doesn't run
// SelectCallback, so the caller has to update the number.
void ScrollRectEx::InternalSelectItem(int32_t index, bool isSelect) {
    CustomScrollRectIndex* found = nullptr;
    for (const auto& ref : mItemList)
        if (CustomScrollRectIndex* row = ref.Get(); row && row->Index() == index) found = row;
    if (found && SelectSetter) SelectSetter(found, isSelect);
    if (isSelect) {
        mSelectIndex = index;
        if (index < mTotal && SelectCallback) SelectCallback(index);
    }
}

void ScrollRectEx::CannelSelect() {
    if (mSelectIndex == -1) return;
    InternalSelectItem(mSelectIndex, false);
    mSelectIndex = -1;
}

void ScrollRectEx::OnClickItem(CustomScrollRectIndex* row) {
    if (!row) return;
    if (ItemClick) ItemClick(row);
    if (ClickAutoSelect) SelectItem(row->Index());
}

// ---- insert and delete ----

void ScrollRectEx::AddItem(int32_t index) {
    // An index equal to mTotal is valid and appends.
    if (index < 0 || index > mTotal || !SetUp()) {
        Log::Error("Add Error Index: " + std::to_string(index));
        return;
    }
    ++mTotal;
    UpdateTotalSize();
    // The selection stays with the same entry: with row 3 selected, an insert at 2 makes it 4.
    // This has to precede CreateItem, or an insert at the selected number would show the new row
    // as selected.
    if (mSelectIndex >= index) ++mSelectIndex;
    // Shifted rows are only renumbered and moved. ItemSetter isn't called for them, so anything it
    // derived from the number stays as it was.
    for (auto& ref : mItemList)
        if (CustomScrollRectIndex* row = ref.Get(); row && row->Index() >= index)
            row->SetIndex(row->Index() + 1);
    CreateItem(index, false);
    // Rows shifted out of the front of the window leave a place there to fill.
    FillLiveWindow();
    OnValueChanged();
}

void ScrollRectEx::DeleteItem(int32_t index) {
    if (index < 0 || index > mTotal - 1 || !SetUp()) {
        Log::Error("Delete Error Index: " + std::to_string(index));
        return;
    }
    --mTotal;
    UpdateTotalSize();
    if (mSelectIndex > index) {
        --mSelectIndex;
    } else if (mSelectIndex == index) {
        // Done before the loop below, while the row being deleted is still live under its old
        // number.
        InternalSelectItem(index, false);
        mSelectIndex = -1;
    }
    // Holds the highest live number before the shift. If rows 2 to 7 are live and 4 is deleted, 5
    // to 7 become 4 to 6 and number 7 is left free; it gets a new row if the shortened list still
    // reaches that far.
    int32_t largest = -1;
    for (size_t i = mItemList.size(); i-- > 0;) {
        CustomScrollRectIndex* row = mItemList[i].Get();
        if (!row) {
            mItemList.erase(mItemList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        int32_t n = row->Index();
        largest = std::max(largest, n);
        if (n == index) {
            row->gameObject().SetActive(false);
            mUnUsedQueue.push_back(row);
            mItemList.erase(mItemList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            row->SetIndex(n > index ? n - 1 : n);
        }
    }
    if (largest >= 0 && largest < mTotal && !GetItem(largest)) CreateItem(largest, true);
    // Rows shifted down out of the front of the window go back to the pool; places left are filled.
    RecycleOutViewItem();
    FillLiveWindow();
    OnValueChanged();
}

// ---- eased scrolling ----

void ScrollRectEx::ScrollToBegin() { StartScroll(0, 0, {}, false, false); }
void ScrollRectEx::ScrollToEnd() { StartScroll(mTotal - 1, 1, {}, false, false); }
void ScrollRectEx::ScrollIndexToBegin(int32_t index, RowAction callback, bool skipAction) {
    StartScroll(index, 0, std::move(callback), skipAction, false);
}
void ScrollRectEx::ScrollIndexToCenter(int32_t index, RowAction callback, bool skipAction) {
    StartScroll(index, 0.5f, std::move(callback), skipAction, false);
}
void ScrollRectEx::ScrollIndexToEnd(int32_t index, RowAction callback, bool skipAction) {
    StartScroll(index, 1, std::move(callback), skipAction, false);
}

// Finds the content position at which a point of the row meets the same fraction of the view: 0 is
// the near edge, 0.5 the centre, 1 the far edge. Example for one cell of 100 per line, spacing 10
// and a view 500 high: row 10 has its centre at -1150, so centring gives -250 + 1150 = 900. The
// view must exist and SetUp must have run.
Vec2 ScrollRectEx::ScrollTarget(int32_t index, float percent, bool isPadding) {
    RectTransform* content = mContent.Get();
    RectTransform* view = Viewport();
    Vec2 cell = CellSize();
    Vec3 t = GetPosition(index);
    if (mHorizontal)
        t.x += cell.x * (percent - 0.5f);
    else
        t.y -= cell.y * (percent - 0.5f);
    Rect vr = view->rect();
    float extent = mHorizontal ? vr.width : vr.height;
    float lead =
        mHorizontal ? float(Padding.left + mExtraPadding.left) : float(Padding.top + mExtraPadding.top);
    float offset = isPadding ? percent * (extent - lead) + lead : extent * percent;
    Vec3 at = mHorizontal ? Vec3(offset, 0, 0) : Vec3(0, -offset, 0);
    // Both points go through the same matrix, so the content's current offset cancels out in the
    // difference, while a scale between the two rectangles is kept.
    Mat4 toView = view->transform().worldToLocalMatrix() * content->transform().localToWorldMatrix();
    Vec2 atView = Vec2(toView * Vec4(at, 1));
    Vec2 tView = Vec2(toView * Vec4(t, 1));
    Vec2 p = atView - tView;
    Rect cr = content->rect();
    Vec2 now = content->anchoredPosition();
    if (mHorizontal) {
        // Keeps the target within the scrollable range. With 20 such rows the content is 2190
        // long, so the position ends at 1690 and the last rows can't reach the beginning of the
        // view.
        p.x = std::clamp(p.x, -std::max(0.0f, cr.width - vr.width), 0.0f);
        p.y = now.y;
    } else {
        p.x = now.x;
        p.y = std::clamp(p.y, 0.0f, std::max(0.0f, cr.height - vr.height));
    }
    return p;
}

void ScrollRectEx::PlaceContent(Vec2 anchored) {
    RectTransform* content = mContent.Get();
    if (!content) return;
    content->SetAnchoredPosition(anchored);
    OnValueChanged();
}

void ScrollRectEx::StartScroll(int32_t index, float percent, RowAction callback, bool skipAction,
                               bool isPadding) {
    // An empty list makes ScrollToEnd pass -1, which ends here without a callback.
    if (!SetUp() || !Viewport() || index < 0 || index >= mTotal) {
        scrolling = false;
        return;
    }
    // A routine started earlier sees that the number no longer matches its own and stops.
    ++mScrollID;
    Vec2 target = ScrollTarget(index, percent, isPadding);
    // Leftover inertia would otherwise keep moving the content against the ease.
    if (ScrollRect* s = Scroller.Get()) s->StopMovement();
    // A jump doesn't run the callback, unlike the immediate arrival on an inactive list below.
    if (skipAction) {
        PlaceContent(target);
        scrolling = false;
        return;
    }
    if (!IsActiveAndEnabled()) {  // no frames to ease over: arrive at once
        PlaceContent(target);
        scrolling = false;
        if (callback) callback(GetItem(index));
        return;
    }
    StartCoroutine(ScrollRoutine(mScrollID, index, target, std::move(callback)));
}

Routine ScrollRectEx::ScrollRoutine(int32_t id, int32_t index, Vec2 target, RowAction callback) {
    while (true) {
        RectTransform* content = mContent.Get();
        if (mScrollID != id || !content) {
            scrolling = false;  // another scroll or the player took over: no callback
            co_return;
        }
        Vec2 pos = content->anchoredPosition();
        // Covers ten times the frame time as a share of the remaining distance, at most half. At
        // 0.02 s a distance of 100 shrinks to 80, then 64, and so on.
        float f = std::clamp(std::min(FrameTime::Delta() * 10, 0.5f), 0.0f, 1.0f);
        Vec2 next = pos + (target - pos) * f;
        Vec2 d = target - next;
        // The steps alone would only approach the target, so anything closer than half a unit
        // (0.25 squared) snaps to it.
        if (d.x * d.x + d.y * d.y < 0.25f) {
            PlaceContent(target);
            // Cleared before the callback, so the callback may start another scroll. It can
            // receive null if no live row has the index.
            scrolling = false;
            if (callback) callback(GetItem(index));
            co_return;
        }
        PlaceContent(next);
        co_await NextFrame();
    }
}

// Returns false if the request was refused and true otherwise, even when the row was already fully
// visible and nothing moves; the callback isn't run then. With y = 250 and a view 500 high, the
// view spans -250 to -750. A row from -220 to -320 sticks out before it, and one from -660 to -760
// after it.
bool ScrollRectEx::_ScrollToItem(CustomScrollRectIndex* row, RowAction callback, bool skipAction) {
    RectTransform* content = mContent.Get();
    RectTransform* view = Viewport();
    if (!row || scrolling || !content || !view) return false;
    Vec2 cell = CellSize();
    Vec3 local = row->transform().localPosition();
    Rect vr = view->rect();
    Vec2 offset = content->anchoredPosition();
    int32_t index = row->Index();
    bool before, after;
    if (mHorizontal) {
        // In content units the view runs from -x to -x + width.
        before = local.x - cell.x * 0.5f < -offset.x;
        after = local.x + cell.x * 0.5f > -offset.x + vr.width;
    } else {
        // The view runs from -y down to -y - height.
        before = local.y + cell.y * 0.5f > -offset.y;
        after = local.y - cell.y * 0.5f < -offset.y - vr.height;
    }
    // Set before StartScroll, which clears it on an immediate end and otherwise leaves that to the
    // routine.
    scrolling = true;
    if (before)
        StartScroll(index, 0, std::move(callback), skipAction, false);
    else if (after)
        StartScroll(std::min(index + 1, mTotal - 1), 1, std::move(callback), skipAction, false);
    else
        scrolling = false;
    return true;
}

void ScrollRectEx::ScrollToItem(int32_t index, RowAction callback, bool skipAction) {
    if (CustomScrollRectIndex* row = GetItem(index))
        _ScrollToItem(row, std::move(callback), skipAction);
    else if (index == 0)
        StartScroll(0, 0, std::move(callback), skipAction, false);
}

void ScrollRectEx::ClickItem(CustomScrollRectIndex* row) { _ScrollToItem(row, {}, false); }

// ---- nested drags ----

bool ScrollRectEx::HandlesEvent(EventTriggerType type) const {
    switch (type) {
        case EventTriggerType::BeginDrag:
        case EventTriggerType::Drag:
        case EventTriggerType::EndDrag:
        case EventTriggerType::Scroll: return true;
        default: return false;
    }
}

void ScrollRectEx::OnPointerEvent(EventTriggerType type, PointerEventData& data) {
    switch (type) {
        case EventTriggerType::BeginDrag: OnBeginDrag(data); break;
        case EventTriggerType::Drag: OnDrag(data); break;
        case EventTriggerType::EndDrag: OnEndDrag(data); break;
        case EventTriggerType::Scroll: OnScroll(data); break;
        default: break;
    }
}

void ScrollRectEx::OnBeginDrag(PointerEventData& data) {
    // A running ScrollRoutine that finds 0 here no longer matches its own number and gives up, so
    // the drag isn't pulled back towards the old target.
    mScrollID = 0;
    Dragging = true;
    ScrollRect* parent = ParentScroller.Get();
    if (!parent) return;
    Vec2 d = data.delta;
    // If the event carries no movement, the way from the press position decides the direction.
    if (d == Vec2(0)) d = data.position - data.pressPosition;
    // In a vertical list a movement of (8, 3) is mainly horizontal and goes to the outer view,
    // while (3, 8) stays here. A tie counts as vertical.
    isToParent = (std::abs(d.x) > std::abs(d.y)) != mHorizontal;
    if (!isToParent) return;
    parent->OnInitializePotentialDrag(data);
    parent->OnBeginDrag(data);
    Dragging = false;
    // This list's own scroll view is switched off so that it doesn't follow the same drag;
    // OnEndDrag switches it on again.
    if (ScrollRect* s = Scroller.Get()) s->SetEnabled(false);
}

void ScrollRectEx::OnDrag(PointerEventData& data) {
    mScrollID = 0;
    ScrollRect* parent = ParentScroller.Get();
    if (isToParent && parent)
        parent->OnDrag(data);
    else
        Dragging = true;
}

void ScrollRectEx::OnEndDrag(PointerEventData& data) {
    mScrollID = 0;
    Dragging = false;
    ScrollRect* parent = ParentScroller.Get();
    if (isToParent && parent) {
        parent->OnEndDrag(data);
        if (ScrollRect* s = Scroller.Get()) s->SetEnabled(true);
    }
}

void ScrollRectEx::OnScroll(PointerEventData& data) {
    mScrollID = 0;
    ScrollRect* parent = ParentScroller.Get();
    if (isToParent && parent) parent->OnScroll(data);
}

// Only stores the two paths, which SetUp resolves later. Padding is replaced only by exactly four
// numbers, whose fractions are cut off; with any other count the present value stays.
void ScrollRectEx::Load(FieldReader& f) {
    cellPrefabPath_ = f.String("cellPrefab");
    scrollerPath_ = f.String("scroller");
    ClickAutoSelect = f.Bool("clickAutoSelect", ClickAutoSelect);
    std::vector<float> pad = f.Floats("padding");
    if (pad.size() == 4)
        Padding = {int(pad[0]), int(pad[1]), int(pad[2]), int(pad[3])};
    else if (!pad.empty())
        Log::Error("ScrollRectEx: \"padding\" takes four numbers (left, right, top, bottom)");
    Spacing = f.Vector2("spacing", Spacing);
}

}  // namespace engine::ui
