/*
 * Wires a scrolling list window to its controls and keeps the hints for out-of-sight rows in step
 * with the scroll position. FindListControls must run before InitMsg, which hooks handlers onto
 * the controls it found. After that the per-frame clock, and by default a listened-to scroll view,
 * lead to RefreshUpDown, which marks rows as above, inside or below the view; ShowNewGuide turns
 * those marks into hints. Both refill the shared rows_ buffer through CollectRows.
 */
#include "windows/BuildListWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTime.h"
#include "windows/WindowUtil.h"

void BuildListWindow::FindListControls(const std::string& top) {
    using WindowUtil::Find;
    engine::GameObject* go = &gameObject();
    const std::string owner = TypeName();
    btnClose = Find<engine::ui::Button>(go, top + "/Top/btnClose", owner, "button");
    itemPrefab = WindowUtil::FindObject(go, kRowPath, owner);
    WindowUtil::SetActive(itemPrefab.Get(), false);
    transMoreDown = WindowUtil::FindObject(go, "Root/MoreDown", owner);
    transMoreUp = WindowUtil::FindObject(go, "Root/MoreUp", owner);
    scrollRect = Find<engine::ui::ScrollRect>(go, "Root/Scroll View", owner, "scroll view");
    rectTransScroll = Find<engine::ui::RectTransform>(go, "Root/Scroll View", owner, "rect");
    contentRect = Find<engine::ui::RectTransform>(go, "Root/Scroll View/Viewport/Content", owner, "rect");
    viewportRect = Find<engine::ui::RectTransform>(go, "Root/Scroll View/Viewport", owner, "rect");
}

void BuildListWindow::OnDestroy() {
    ClearMsg();
    BaseWindow::OnDestroy();
}

void BuildListWindow::InitMsg() {
    if (msgOn_) return;
    msgOn_ = true;
    if (auto* b = btnClose.Get()) b->onClick.AddListener([this] { OnBtnCloseClick(); }, {this, 1});
    // listensToScroll has to keep its value until ClearMsg, which tests it again before removing
    // the listener.
    if (auto* s = scrollRect.Get(); s && listensToScroll)
        s->onValueChanged.AddListener([this](engine::Vec2 p) { OnScroll(p); }, {this, 1});
    Send::RegisterMsg(SendType::ScheduleChange, BroadcastCallBack(this, &BuildListWindow::ScheduleChange));
    if (schedule) schedule->InitMsg();
}

void BuildListWindow::ClearMsg() {
    if (!msgOn_) return;
    msgOn_ = false;
    if (auto* b = btnClose.Get()) b->onClick.RemoveListener({this, 1});
    if (auto* s = scrollRect.Get(); s && listensToScroll) s->onValueChanged.RemoveListener({this, 1});
    // During shutdown Send may be gone already; then there is nothing to unregister from.
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::ScheduleChange,
                            BroadcastCallBack(this, &BuildListWindow::ScheduleChange));
    if (schedule) schedule->ClearMsg();
}

void BuildListWindow::Update() { Step(engine::FrameTime::Delta()); }

void BuildListWindow::Step(float dt) {
    nowTime += dt;
    if (refreshTime <= nowTime) {
        // The excess is dropped, not carried over: with 0.3 and steps of 0.125 the third step
        // reaches 0.375, refreshes once and restarts from 0.
        nowTime = 0.0f;
        RefreshUpDown();
    }
}

void BuildListWindow::RefreshUpDown() {
    if (!contentRect || !rectTransScroll) return;
    float top = std::max(contentRect->anchoredPosition().y, 0.0f);
    float height = rectTransScroll->rect().height;
    rows_.clear();
    CollectRows(rows_);
    for (BuildItemUIView* row : rows_) {
        if (!row->Item() || !row->rectTransform) continue;
        // The absolute value turns a row's negative y into its depth below the content's top. With
        // top 250 and height 600, depth 200 is Up, 900 is Down and 850 is still In; the row's own
        // size does not count.
        float b = std::fabs(row->rectTransform->anchoredPosition().y);
        row->scrollInState = top > b            ? ScrollInState::Up
                             : top + height < b ? ScrollInState::Down
                                                : ScrollInState::In;
    }
    ShowNewGuide();
}

void BuildListWindow::ShowNewGuide() {
    bool up = false, down = false;
    rows_.clear();
    CollectRows(rows_);
    for (BuildItemUIView* row : rows_) {
        if (!row->Item() || !row->CanQueue()) continue;
        up |= row->scrollInState == ScrollInState::Up;
        down |= row->scrollInState == ScrollInState::Down;
    }
    WindowUtil::SetActive(transMoreUp.Get(), up);
    WindowUtil::SetActive(transMoreDown.Get(), down);
}
