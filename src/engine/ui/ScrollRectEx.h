#pragma once
// ScrollRectEx: a list or grid over a scroll view for very many rows that keeps only the rows in and next
// to the visible area alive. Rows are copies of one template; a row that leaves the live window is
// deactivated and reused for another row number, and the owner fills a row object through ItemSetter
// whenever one is bound to a number. It also keeps one selection, inserts and deletes rows, scrolls a row
// into view with an eased motion, and, inside an outer scroll view running the other way, hands drags
// across its own direction to the outer view.
//
// Rows are laid out line by line: in a vertical view a line is a horizontal run of cells and lines go
// downwards; in a horizontal view a line is a vertical run and lines go to the right. Row r is in line
// r / perLine at place r % perLine. This object's rectangle is the visible area.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Prefab;
}

namespace engine::ui {

class ScrollRect;
class ScrollRectEx;

// On each row object: its row number and its list.
class CustomScrollRectIndex : public Component {
public:
    std::string TypeName() const override { return "CustomScrollRectIndex"; }
    int32_t Index() const { return mIndex; }
    // Stores the number and moves the row object to its place.
    void SetIndex(int32_t index);
    ScrollRectEx* Scroller() const { return scroller_.Get(); }
    void SetScroller(ScrollRectEx* s) { scroller_ = s; }
    // Scrolls the list until this row is fully visible, unless an eased scroll is running.
    void ScrollToSelf(std::function<void(CustomScrollRectIndex*)> afterAction = {});

private:
    int32_t mIndex = -1;
    Ref<ScrollRectEx> scroller_;
};

class ScrollRectEx : public Component, public IPointerHandler {
public:
    using RowAction = std::function<void(CustomScrollRectIndex*)>;

    std::string TypeName() const override { return "ScrollRectEx"; }

    Ref<ScrollRect> ParentScroller;  // receives drags across this view's direction
    bool isToParent = false;         // the current drag belongs to the outer view
    Ref<ScrollRect> Scroller;        // set, else the first scroll view on this object or below
    std::shared_ptr<Prefab> CellPrefab;
    bool ClickAutoSelect = false;
    RectOffset Padding;
    Vec2 Spacing{0};

    RowAction ItemSetter;
    std::function<void(CustomScrollRectIndex*, bool)> SelectSetter;
    std::function<void(int)> SelectCallback;
    RowAction ItemClick;
    std::vector<std::function<void()>> OtherScrollAction;

    bool Dragging = false;
    bool scrolling = false;  // an eased scroll towards a row is running

    int32_t StartLineIndex() const { return mStartLineIndex; }
    Vec2 CellSize();
    int32_t SelectIndex() const { return mSelectIndex; }
    int32_t Total() const { return mTotal; }
    int32_t ViewLineCount() const { return mViewLineCount; }
    int32_t PerLineCellNum() const { return mPerLineCellNum; }
    const RectOffset& ExtraPadding() const { return mExtraPadding; }
    bool Horizontal() const { return mHorizontal; }
    RectTransform* Content() const { return mContent.Get(); }
    // Live row objects, and row objects waiting for reuse.
    size_t LiveCount() const { return mItemList.size(); }
    size_t PooledCount() const { return mUnUsedQueue.size(); }

    void SetTotal(int32_t total);
    // ItemSetter and SelectSetter again for every live row.
    void Refresh();
    CustomScrollRectIndex* GetItem(int32_t index) const;
    void AddItem(int32_t index);
    void DeleteItem(int32_t index);
    void SelectItem(int32_t index);
    void CannelSelect();

    // Eased scrolls; `callback` gets the row object when it arrives, `skipAction` jumps at once.
    void ScrollToBegin();
    void ScrollToEnd();
    void ScrollIndexToBegin(int32_t index, RowAction callback = {}, bool skipAction = false);
    void ScrollIndexToCenter(int32_t index, RowAction callback = {}, bool skipAction = false);
    void ScrollIndexToEnd(int32_t index, RowAction callback = {}, bool skipAction = false);
    // Makes a live row fully visible; with no live object only row 0 is scrolled to (to the beginning).
    void ScrollToItem(int32_t index, RowAction callback = {}, bool skipAction = false);
    void ClickItem(CustomScrollRectIndex* row);

    // Local centre of row r in the content.
    Vec3 GetPosition(int32_t r);

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data);
    void OnDrag(PointerEventData& data);
    void OnEndDrag(PointerEventData& data);
    void OnScroll(PointerEventData& data);

    void Load(FieldReader& fields) override;

    // What a scroll change does (also called by the list itself when it moves the content).
    void OnValueChanged();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CustomScrollRectIndex;

    bool SetUp();
    CustomScrollRectIndex* MakeRow();
    void ResetCount();
    int32_t GetStartLineIndex();
    void UpdateTotalSize();
    void RecycleOutViewItem();
    void CreateItem(int32_t index, bool automatic);
    void FillLiveWindow();
    bool InLiveWindow(int32_t index, int32_t start) const;
    void InternalSelectItem(int32_t index, bool isSelect);
    void OnClickItem(CustomScrollRectIndex* row);
    bool _ScrollToItem(CustomScrollRectIndex* row, RowAction callback, bool skipAction);
    void StartScroll(int32_t index, float percent, RowAction callback, bool skipAction, bool isPadding);
    Routine ScrollRoutine(int32_t id, int32_t index, Vec2 target, RowAction callback);
    Vec2 ScrollTarget(int32_t index, float percent, bool isPadding);
    void PlaceContent(Vec2 anchored);
    RectTransform* Viewport() const;
    Vec2 OwnSize() const;

    int32_t mTotal = 0;
    Ref<RectTransform> mContent;
    int32_t mViewLineCount = 1;
    int32_t mPerLineCellNum = 1;
    RectOffset mExtraPadding;
    bool mHorizontal = false;
    int32_t mStartLineIndex = -1;
    int32_t mSelectIndex = -1;
    std::vector<Ref<CustomScrollRectIndex>> mItemList;
    std::deque<Ref<CustomScrollRectIndex>> mUnUsedQueue;
    int32_t mScrollID = 0;

    bool setUp_ = false;
    Vec2 cellSize_{0};
    bool cellSizeKnown_ = false;
    Vec2 lastSize_{-1};
    std::string cellPrefabPath_, scrollerPath_;
};

}  // namespace engine::ui
