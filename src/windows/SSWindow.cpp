/*
 * Fills a scroll list with headings and part rows taken from the current world's BuildingInfo, and
 * keeps the queue panel and scroll hints next to it current. The "All" vectors own the views and
 * only grow; the plain vectors point at those now in use, and RefreshList hands them out anew each
 * time. Prepare can fill the pools ahead of the first opening. After that, ScheduleChange messages
 * rebuild the list, while scrolling and a timer re-sort the rows into above, inside or below the
 * visible area for the hints.
 */
#include "windows/SSWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/util/LocalAssetMgr.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "windows/MainWindow.h"

namespace {
constexpr const char* kOwner = "SSWindow";
constexpr const char* kAsset = "UI/Win_SSWindow";
constexpr const char* kRowPath = "Root/Scroll View/Viewport/Content/FacilityItem";
constexpr const char* kSubPath = "Root/Scroll View/Viewport/Content/Subtitle";

BuildingInfo* CurBuildings() {
    // No current world gives null, which callers treat as an empty list.
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    return w ? w->buildingInfo.get() : nullptr;
}

// A copy of a template next to it: from the window asset when it has the template, else from nothing.
engine::GameObject* CopyTemplate(engine::GameObject* tmpl, const char* path) {
    if (!tmpl) return nullptr;
    auto prefab = WindowUtil::TemplateOf(kAsset, path);
    // The copy is made from the asset, not from the live template, but is placed under the live
    // template's parent so that it joins the same list.
    if (!prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(prefab, tmpl->transform().parent());
    return go;
}
}  // namespace

SSWindow::~SSWindow() = default;

void SSWindow::InitCtrl() {
    using WindowUtil::Find;
    engine::GameObject* go = &gameObject();
    btnClose = Find<engine::ui::Button>(go, "Root/Airplane/Top/btnClose", kOwner, "button");
    itemPrefab = WindowUtil::FindObject(go, kRowPath, kOwner);
    subPrefab = WindowUtil::FindObject(go, kSubPath, kOwner);
    // The templates stay in the list's content as hidden objects; they supply the parent for the
    // copies.
    WindowUtil::SetActive(itemPrefab.Get(), false);
    WindowUtil::SetActive(subPrefab.Get(), false);
    // The object may be null: the panel then logs an error and has no slots, but schedule itself
    // is still valid.
    schedule =
        std::make_unique<BuildingSchedule>(WindowUtil::FindObject(go, "Root/Airplane/Schedule", kOwner));
    transMoreDown = WindowUtil::FindObject(go, "Root/MoreDown", kOwner);
    transMoreUp = WindowUtil::FindObject(go, "Root/MoreUp", kOwner);
    scrollRect = Find<engine::ui::ScrollRect>(go, "Root/Scroll View", kOwner, "scroll view");
    rectTransScroll = Find<engine::ui::RectTransform>(go, "Root/Scroll View", kOwner, "rect");
    contentSizeFitter =
        Find<engine::ui::ContentSizeFitter>(go, "Root/Scroll View/Viewport/Content", kOwner, "size fitter");
    contentRect = Find<engine::ui::RectTransform>(go, "Root/Scroll View/Viewport/Content", kOwner, "rect");
    viewportRect = Find<engine::ui::RectTransform>(go, "Root/Scroll View/Viewport", kOwner, "rect");
}

void SSWindow::OnDestroy() {
    // The listeners hold this window's pointer, so they go before the base class tears the window
    // down.
    ClearMsg();
    BaseWindow::OnDestroy();
}

void SSWindow::OnPreOpen() {
    // Comes first because it recomputes the useful parts and picks the rows that ShowNewGuide
    // reads at the end.
    RefreshList();
    if (schedule) schedule->RefreshList();
    if (MainWindow* m = MainWindow::Instance()) {
        m->RefreshFacNew();
        m->RefreshSSNew();
    }
    ShowNewGuide();
}

void SSWindow::InitMsg() {
    // Guards against a second registration; ClearMsg mirrors this method and uses the same {this,
    // 1} keys.
    if (msgOn_) return;
    msgOn_ = true;
    if (auto* b = btnClose.Get()) b->onClick.AddListener([this] { OnBtnCloseClick(); }, {this, 1});
    if (auto* s = scrollRect.Get())
        s->onValueChanged.AddListener([this](engine::Vec2 p) { OnScroll(p); }, {this, 1});
    Send::RegisterMsg(SendType::ScheduleChange, BroadcastCallBack(this, &SSWindow::ScheduleChange));
    if (schedule) schedule->InitMsg();
}

void SSWindow::ClearMsg() {
    if (!msgOn_) return;
    msgOn_ = false;
    if (auto* b = btnClose.Get()) b->onClick.RemoveListener({this, 1});
    if (auto* s = scrollRect.Get()) s->onValueChanged.RemoveListener({this, 1});
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::ScheduleChange, BroadcastCallBack(this, &SSWindow::ScheduleChange));
    if (schedule) schedule->ClearMsg();
}

SubTitleUIView* SSWindow::TakeSubTitle() {
    // Looks for a view whose state is None and makes a new one only if there is none. Taking a
    // view does not mark it, so the caller must fill it before asking for the next, or it may get
    // the same one twice.
    for (auto it = subTitleUIViewAll.rbegin(); it != subTitleUIViewAll.rend(); ++it)
        if ((*it)->itemState == ItemState::None) return it->get();
    engine::GameObject* go = CopyTemplate(subPrefab.Get(), kSubPath);
    if (!go) return nullptr;
    subTitleUIViewAll.push_back(std::make_unique<SubTitleUIView>(go));
    return subTitleUIViewAll.back().get();
}

BuildingUIView* SSWindow::TakeRow() {
    // Same pooling rule as for the headings. Null means no copy could be made, and the caller
    // skips that part.
    for (auto it = buildingUIViewsAll.rbegin(); it != buildingUIViewsAll.rend(); ++it)
        if ((*it)->itemState == ItemState::None) return it->get();
    engine::GameObject* go = CopyTemplate(itemPrefab.Get(), kRowPath);
    if (!go) return nullptr;
    buildingUIViewsAll.push_back(std::make_unique<BuildingUIView>(go, this));
    return buildingUIViewsAll.back().get();
}

void SSWindow::Prepare() {
    BuildingInfo* info = CurBuildings();
    // The window is asked for only when there is a world to prepare it for.
    SSWindow* win = info ? Instance() : nullptr;
    if (!win) return;
    size_t rows = 0, headings = 0;
    const std::string atlas = engine::Format("UI/SS_w{0}", FactoryMgr::Instance().CurFactoryID());
    // Counts over the full building list, while RefreshList shows just the useful parts, so the
    // pools cover parts that become useful later. Buildings without parts get no heading in either
    // place.
    for (const BuildingData* building : info->BuildingDataList) {
        if (!building->buildingItemDatas.empty()) ++headings;
        for (const BuildingItemData* part : building->buildingItemDatas) {
            ++rows;
            LocalAssetMgr::Instance().Load_UISprite(atlas, part->GetIconName());  // kept by the asset cache
        }
    }
    while (win->subTitleUIViewAll.size() < headings) {
        engine::GameObject* go = CopyTemplate(win->subPrefab.Get(), kSubPath);
        // Without this break a failing copy would keep the loop running forever, since the pool
        // would not grow.
        if (!go) break;
        win->subTitleUIViewAll.push_back(std::make_unique<SubTitleUIView>(go));
    }
    while (win->buildingUIViewsAll.size() < rows) {
        engine::GameObject* go = CopyTemplate(win->itemPrefab.Get(), kRowPath);
        if (!go) break;
        win->buildingUIViewsAll.push_back(std::make_unique<BuildingUIView>(go, win));
    }
    // A UI object sorts its components for layout and drawing the first time it is laid out: done here,
    // behind the mask, instead of on the first opening.
    auto warm = [](engine::GameObject* go) {
        if (go)
            for (auto* rt : go->GetComponentsInChildren<engine::ui::RectTransform>(true)) rt->parts();
    };
    for (auto& s : win->subTitleUIViewAll) warm(s->gameObject.Get());
    for (auto& r : win->buildingUIViewsAll) warm(r->ItemGO.Get());
}

void SSWindow::RefreshList() {
    // The old views are cleared before the lists forget them, because the pool search below looks
    // for free ones.
    for (SubTitleUIView* s : subTitleUIViews) s->ClearData();
    for (BuildingUIView* r : buildingUIViews) r->ClearData();
    subTitleUIViews.clear();
    buildingUIViews.clear();
    BuildingInfo* info = CurBuildings();
    if (!info) return;
    // Grade and useful data are brought up to date before the loop reads
    // BuildingItemDataDicUseful.
    info->CheckGrade();
    info->RefreshUsefulData();
    // The position in the content, shared by headings and rows. A building with two parts followed
    // by one with a single part gives heading 0, rows 1 and 2, heading 3 and row 4. Placing in
    // rising order also pushes unused views and the templates behind the list.
    int index = 0;
    for (const auto& [building, parts] : info->BuildingItemDataDicUseful) {
        if (!parts.empty()) {
            if (SubTitleUIView* s = TakeSubTitle()) {
                s->SetData(building);
                subTitleUIViews.push_back(s);
                s->transform->SetSiblingIndex(index);
            }
            ++index;
        }
        for (BuildingItemData* part : parts) {
            BuildingUIView* row = TakeRow();
            if (!row) continue;
            row->SetData(part);
            buildingUIViews.push_back(row);
            row->Trans->SetSiblingIndex(index);
            ++index;
        }
    }
}

void SSWindow::ScheduleChange(const MsgArgs&) {
    // The list is rebuilt whole, since a queue change can alter the state of several rows.
    RefreshList();
    if (schedule) schedule->RefreshList();
}

void SSWindow::SuccessAD(BuildingItemData* part) {
    BuildingInfo* info = CurBuildings();
    if (!info || !part) return;
    // With room in the queue the part simply starts and no slot is added.
    if (!info->IsQueueMax()) {
        part->StartBuild();
        return;
    }
    // The slot has to exist before AddSchedule below, because the queue is full at this point.
    info->AddScheduleQueue();
    // The slot is the player's either way; the part is only queued if it can still be built.
    if (info->IsInSchedule(part) || !info->IsCanBuild(part)) {
        engine::Log::Info(
            "SSWindow: the part tapped before the video cannot be queued now; the new slot stays free");
        // Nothing was queued on this path, so the message is sent here to make the open window
        // show the new slot.
        Send::SendMsg(SendType::ScheduleChange);
    } else {
        info->AddSchedule(part);
    }
    Send::SendMsg(SendType::RefreshMainNew);
}

void SSWindow::Update() { Step(engine::FrameTime::Delta()); }

void SSWindow::Step(float dt) {
    nowTime += dt;
    // A check about every 0.3 seconds catches rows that moved without a scroll event, for instance
    // after a layout pass.
    if (refreshTime <= nowTime) {
        nowTime = 0.0f;
        RefreshUpDown();
    }
}

void SSWindow::OnScroll(engine::Vec2) { RefreshUpDown(); }

void SSWindow::RefreshUpDown() {
    if (!contentRect || !rectTransScroll) return;
    // Pulling the content past its top end gives a negative offset, which is treated as the top.
    float top = std::max(contentRect->anchoredPosition().y, 0.0f);
    float height = rectTransScroll->rect().height;
    for (BuildingUIView* row : buildingUIViews) {
        if (!row->rectTransform) continue;
        // Rows lie at negative y below the content's top, hence the absolute value. With top 200
        // and height 600, a row at 100 is Up, one at 800 is still In and one at 900 is Down.
        float b = std::fabs(row->rectTransform->anchoredPosition().y);
        row->scrollInState = top > b            ? ScrollInState::Up
                             : top + height < b ? ScrollInState::Down
                                                : ScrollInState::In;
    }
    ShowNewGuide();
}

void SSWindow::ShowNewGuide() {
    BuildingInfo* info = CurBuildings();
    bool up = false, down = false;
    if (info)
        for (BuildingUIView* row : buildingUIViews) {
            // A row that cannot be built raises no hint, and a buildable row inside the visible
            // area raises none either.
            if (!row->BuildingData || !info->IsCanBuild(row->BuildingData)) continue;
            up |= row->scrollInState == ScrollInState::Up;
            down |= row->scrollInState == ScrollInState::Down;
        }
    // Set on each call, so both hints go off when there is no world or no matching row.
    WindowUtil::SetActive(transMoreUp.Get(), up);
    WindowUtil::SetActive(transMoreDown.Get(), down);
}
