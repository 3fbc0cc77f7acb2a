/*
 * Fills a pool of row views from the current factory's facilities, sorts and repaints them, and
 * switches the two hints according to which buildable rows lie outside the scroll area.
 * RefreshList binds facilities to rows by list position, so Refresh has to follow it to bring back
 * the sorted order. RefreshUpDown stores a scroll state in each bound row, and ShowNewGuide reads
 * those states. Opening runs this whole chain; afterwards the ScheduleChange message repeats the
 * sort and a timer repeats the scroll check.
 */
#include "windows/FacilityWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/MainWindow.h"

namespace {
constexpr const char* kOwner = "FacilityWindow";
constexpr const char* kAsset = "UI/Win_FacilityWindow";
constexpr const char* kRowPath = "Root/Scroll View/Viewport/Content/FacilityItem";

// Null when there is no current factory or it has no facility info; callers treat that as an empty
// list. Looked up on every call rather than stored, so a change of factory is picked up.
FacilityInfo* CurFacilities() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    return w ? w->facilityInfo.get() : nullptr;
}
}  // namespace

FacilityWindow::~FacilityWindow() = default;

void FacilityWindow::InitCtrl() {
    using WindowUtil::Find;
    engine::GameObject* go = &gameObject();
    btnClose = Find<engine::ui::Button>(go, "Root/Facility/Top/btnClose", kOwner, "button");
    itemPrefab = WindowUtil::FindObject(go, kRowPath, kOwner);
    // The template row stays hidden; it serves to find the parent and the first sibling index of
    // the real rows.
    WindowUtil::SetActive(itemPrefab.Get(), false);
    schedule =
        std::make_unique<FacilitySchedule>(WindowUtil::FindObject(go, "Root/Facility/Schedule", kOwner));
    transMoreDown = WindowUtil::FindObject(go, "Root/MoreDown", kOwner);
    transMoreUp = WindowUtil::FindObject(go, "Root/MoreUp", kOwner);
    scrollRect = Find<engine::ui::ScrollRect>(go, "Root/Scroll View", kOwner, "scroll view");
    rectTransScroll = Find<engine::ui::RectTransform>(go, "Root/Scroll View", kOwner, "rect");
    contentRect = Find<engine::ui::RectTransform>(go, "Root/Scroll View/Viewport/Content", kOwner, "rect");
    viewportRect = Find<engine::ui::RectTransform>(go, "Root/Scroll View/Viewport", kOwner, "rect");
}

void FacilityWindow::OnDestroy() {
    // Listeners hold this window's address, so they are removed before the base class tears it
    // down. A repeated call does nothing, thanks to msgOn_.
    ClearMsg();
    BaseWindow::OnDestroy();
}

void FacilityWindow::OnPreOpen() {
    RefreshList();
    Refresh();
    if (schedule) schedule->RefreshList();
    if (MainWindow* m = MainWindow::Instance()) m->RefreshNew();
    RefreshUpDown();
}

void FacilityWindow::InitMsg() {
    // The flag keeps a second InitMsg without a ClearMsg between them from registering the
    // listeners twice.
    if (msgOn_) return;
    msgOn_ = true;
    if (auto* b = btnClose.Get()) b->onClick.AddListener([this] { OnBtnCloseClick(); }, {this, 1});
    Send::RegisterMsg(SendType::ScheduleChange, BroadcastCallBack(this, &FacilityWindow::ScheduleChange));
    if (schedule) schedule->InitMsg();
}

void FacilityWindow::ClearMsg() {
    if (!msgOn_) return;
    msgOn_ = false;
    // The key must equal the one given to AddListener in InitMsg.
    if (auto* b = btnClose.Get()) b->onClick.RemoveListener({this, 1});
    // At shutdown Send may already be gone, and there is then nothing to unregister from.
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::ScheduleChange,
                            BroadcastCallBack(this, &FacilityWindow::ScheduleChange));
    if (schedule) schedule->ClearMsg();
}

// The pool grows but never shrinks. With 3 rows and 5 facilities two rows are added; if a later
// list has 2, rows 2 to 4 are cleared and kept for reuse.
void FacilityWindow::RefreshList() {
    FacilityInfo* info = CurFacilities();
    size_t n = info ? info->FacilityDataList.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        if (i >= itemProxyList.size()) {
            auto prefab = itemPrefab ? WindowUtil::TemplateOf(kAsset, kRowPath) : nullptr;
            engine::GameObject* go =
                prefab ? engine::Instantiate(prefab, itemPrefab->transform().parent()) : nullptr;
            // Without a template or a copy of it, the remaining facilities get no row. Stopping
            // here also keeps itemProxyList[i] below from reading past the end.
            if (!go) break;
            itemProxyList.push_back(std::make_unique<FacilityUIView>(go, this));
        }
        itemProxyList[i]->SetData(info->FacilityDataList[i]);
    }
    for (size_t i = n; i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
}

void FacilityWindow::Refresh() {
    // Buildable first, then the lower level, then the table's order; rows without a facility last.
    std::stable_sort(itemProxyList.begin(), itemProxyList.end(), [](const auto& a, const auto& b) {
        FacilityData* fa = a->FacilityData;
        FacilityData* fb = b->FacilityData;
        // A row with a facility goes before one without. Two empty rows compare as equal, which
        // the sort needs for a consistent order, and nothing below touches a null facility.
        if (!fa || !fb) return fa != nullptr && fb == nullptr;
        bool ca = fa->IsCanBuild(), cb = fb->IsCanBuild();
        if (ca != cb) return ca;
        if (fa->Level() != fb->Level()) return fa->Level() < fb->Level();
        // A facility without table data counts as index 0. Full ties keep their present order
        // because the sort is stable.
        int ia = fa->RefData ? fa->RefData->Index : 0, ib = fb->RefData ? fb->RefData->Index : 0;
        return ia < ib;
    });
    // Sibling index i among the list's objects; the hidden template sits before them.
    int base = itemPrefab ? itemPrefab->transform().GetSiblingIndex() + 1 : 0;
    for (size_t i = 0; i < itemProxyList.size(); ++i) {
        // With the template at index 0, base is 1 and the rows take 1, 2, 3 and so on. Going
        // upwards, each placed row stays put while the later ones are moved in behind it.
        if (auto* t = itemProxyList[i]->Trans.Get()) t->SetSiblingIndex(base + static_cast<int>(i));
        itemProxyList[i]->RefreshData();
    }
}

void FacilityWindow::ScheduleChange(const MsgArgs&) {
    Refresh();
    if (schedule) schedule->RefreshList();
}

// With room in the queue the build starts directly. Otherwise a slot is added first, and the
// facility is checked again before it is queued, since it may already be in the queue or no longer
// be buildable.
void FacilityWindow::SuccessAD(FacilityData* facility) {
    FacilityInfo* info = CurFacilities();
    if (!info || !facility) return;
    if (!info->IsQueueMax()) {
        facility->StartBuild();
        return;
    }
    info->AddScheduleQueue();
    if (info->IsInSchedule(facility) || !info->IsCanBuild(facility)) {
        engine::Log::Info(
            "FacilityWindow: the facility tapped before the video cannot be queued now; the new slot stays "
            "free");
        // Nothing was queued, but the number of slots has changed, so listeners, this window among
        // them, are told to redraw.
        Send::SendMsg(SendType::ScheduleChange);
    } else {
        info->AddSchedule(facility);
    }
    Send::SendMsg(SendType::RefreshMainNew);
}

void FacilityWindow::Update() { Step(engine::FrameTime::Delta()); }

// Runs the scroll check about every refreshTime seconds instead of each frame. At 0.016 s a frame
// and 0.3 s that is every 19th frame. The timer restarts from zero, so one long frame causes a
// single check.
void FacilityWindow::Step(float dt) {
    nowTime += dt;
    if (refreshTime <= nowTime) {
        nowTime = 0.0f;
        RefreshUpDown();
    }
}

void FacilityWindow::RefreshUpDown() {
    if (!contentRect || !rectTransScroll) return;
    // Pulling the list past its top end makes y negative; that counts as not scrolled.
    float top = std::max(contentRect->anchoredPosition().y, 0.0f);
    float height = rectTransScroll->rect().height;
    for (auto& row : itemProxyList) {
        if (!row->FacilityData || !row->rectTransform) continue;
        float b = std::fabs(row->rectTransform->anchoredPosition().y);
        // Only the row's anchored position is compared, not its full height. With top 250 and
        // height 600, a row at 100 is Up, one at 400 is In and one at 900 is Down, being past 850.
        // A row exactly on either limit is In.
        row->scrollInState = top > b            ? ScrollInState::Up
                             : top + height < b ? ScrollInState::Down
                                                : ScrollInState::In;
    }
    ShowNewGuide();
}

// Relies on the states RefreshUpDown has just stored. Rows that cannot be built are skipped, so a
// hint shows only if there is something to build in that direction; with no facility info both
// hints go off.
void FacilityWindow::ShowNewGuide() {
    FacilityInfo* info = CurFacilities();
    bool up = false, down = false;
    if (info)
        for (auto& row : itemProxyList) {
            if (!row->FacilityData || !info->IsCanBuild(row->FacilityData)) continue;
            up |= row->scrollInState == ScrollInState::Up;
            down |= row->scrollInState == ScrollInState::Down;
        }
    WindowUtil::SetActive(transMoreUp.Get(), up);
    WindowUtil::SetActive(transMoreDown.Get(), down);
}
