/*
 * Keeps the facility window's rows in step with the current factory's facilities and sorts them
 * for the player. RefreshList binds facilities to rows, making rows as needed, and Refresh then
 * orders and redraws them. Opening runs both, while a schedule change needs only Refresh and the
 * schedule's own list. Rows are kept for reuse and are hidden when there are more of them than
 * facilities.
 */
#include "windows/FacilityWindow.h"

#include <algorithm>

#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/MainWindow.h"

namespace {
constexpr const char* kOwner = "FacilityWindow";
constexpr const char* kAsset = "UI/Win_FacilityWindow";

FacilityInfo* CurFacilities() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    return w ? w->facilityInfo.get() : nullptr;
}
}  // namespace

FacilityWindow::~FacilityWindow() = default;

void FacilityWindow::InitCtrl() {
    FindListControls("Root/Facility");
    schedule = std::make_unique<FacilitySchedule>(
        WindowUtil::FindObject(&gameObject(), "Root/Facility/Schedule", kOwner));
}

void FacilityWindow::OnPreOpen() {
    // RefreshList hands out facilities in the model's order, so Refresh has to follow it to bring
    // the rows back into display order.
    RefreshList();
    Refresh();
    if (schedule) schedule->RefreshList();
    if (MainWindow* m = MainWindow::Instance()) m->RefreshNew();
    RefreshUpDown();
}

void FacilityWindow::RefreshList() {
    FacilityInfo* info = CurFacilities();
    size_t n = info ? info->FacilityDataList.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        // Rows are made only when the list is too short. With five rows and three facilities, rows
        // 0 to 2 are bound again and rows 3 and 4 are cleared below.
        if (i >= itemProxyList.size()) {
            auto prefab = itemPrefab ? WindowUtil::TemplateOf(kAsset, kRowPath) : nullptr;
            engine::GameObject* go =
                prefab ? engine::Instantiate(prefab, itemPrefab->transform().parent()) : nullptr;
            // Without a template or a copy of it the loop ends early, so the rows already made
            // still work and the remaining facilities have none.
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
        // Two empty rows compare as equal, which gives false both ways round; the sort needs such
        // a consistent order.
        if (!fa || !fb) return fa != nullptr && fb == nullptr;
        bool ca = fa->IsCanBuild(), cb = fb->IsCanBuild();
        // Being buildable outweighs level: a buildable facility at level 3 stands before a blocked
        // one at level 1.
        if (ca != cb) return ca;
        if (fa->Level() != fb->Level()) return fa->Level() < fb->Level();
        int ia = fa->RefData ? fa->RefData->Index : 0, ib = fb->RefData ? fb->RefData->Index : 0;
        return ia < ib;
    });
    // Sibling index i among the list's objects; the hidden template sits before them.
    int base = itemPrefab ? itemPrefab->transform().GetSiblingIndex() + 1 : 0;
    // Sorting changes only the vector, so the objects have to be moved as well. With the template
    // at sibling index 0, the rows take 1, 2, 3 and so on.
    for (size_t i = 0; i < itemProxyList.size(); ++i) {
        if (auto* t = itemProxyList[i]->Trans.Get()) t->SetSiblingIndex(base + static_cast<int>(i));
        itemProxyList[i]->RefreshData();
    }
}

// The rows keep their facilities here; a change in the queue can alter only their order and state.
void FacilityWindow::ScheduleChange(const MsgArgs&) {
    Refresh();
    if (schedule) schedule->RefreshList();
}

void FacilityWindow::SuccessAD(FacilityData* facility) { GrantSlot(CurFacilities(), facility, "facility"); }

// Hands out plain pointers; the rows still belong to itemProxyList and the caller must not delete
// them.
void FacilityWindow::CollectRows(std::vector<BuildItemUIView*>& rows) {
    for (auto& row : itemProxyList) rows.push_back(row.get());
}
