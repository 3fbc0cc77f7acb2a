/*
 * Pairs the children of two layout nodes into slots and binds queue data to them. The base
 * constructor only collects the children; the subclass constructor then calls Build, which makes
 * slots of its own kind through AddChild. RefreshList binds the world's current lists to the
 * slots, and InitMsg and ClearMsg switch the add buttons and the refresh message on and off.
 */
#include "windows/SchedulePanel.h"

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"

SchedulePanel::SchedulePanel(engine::GameObject* panel) {
    ItemGO = panel;
    if (!panel) {
        // The panel stays usable without its object: both child lists are empty, so no slots are
        // built and the other methods loop over nothing.
        engine::Log::Error("SchedulePanel: no queue panel in the window asset");
        return;
    }
    Trans = &panel->transform();
    if (engine::Transform* l = panel->transform().Find("Layout"))
        for (engine::Transform* c : l->children()) transLayout.push_back(c);
    if (engine::Transform* o = panel->transform().Find("out"))
        for (engine::Transform* c : o->children()) transOut.push_back(c);
    if (transLayout.size() != transOut.size())
        engine::Log::Error("SchedulePanel " + panel->name() + ": \"Layout\" has " +
                           std::to_string(transLayout.size()) + " slots but \"out\" has " +
                           std::to_string(transOut.size()) + "; only the pairs are used");
}

// The views belong to this base class and still exist here, so their button listeners can be
// removed before they are destroyed.
SchedulePanel::~SchedulePanel() { ClearMsg(); }

void SchedulePanel::Build() {
    // With three children in one list and two in the other, two slots are built and the third
    // child is left alone.
    size_t n = std::min(transLayout.size(), transOut.size());
    for (size_t i = 0; i < n; ++i) viewList.push_back(AddChild(transLayout[i], transOut[i]));
}

void SchedulePanel::RefreshList() {
    for (auto& v : viewList) v->Refresh();
}

void SchedulePanel::InitMsg() {
    if (msgOn_) return;
    msgOn_ = true;
    for (auto& v : viewList) {
        // The lambda keeps a raw pointer to a view that viewList owns, so slots must not be
        // replaced while listening is on.
        ScheduleView* view = v.get();
        if (auto* b = view->btnAdd.Get())
            b->onClick.AddListener([view] { view->OnBtnAddClick(); }, {this, 1});
    }
    Send::RegisterMsg(SendType::RefreshScheduleUIView,
                      BroadcastCallBack(this, &SchedulePanel::RefreshScheduleUIView));
}

void SchedulePanel::ClearMsg() {
    if (!msgOn_) return;
    msgOn_ = false;
    for (auto& v : viewList)
        if (auto* b = v->btnAdd.Get()) b->onClick.RemoveListener({this, 1});
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::RefreshScheduleUIView,
                            BroadcastCallBack(this, &SchedulePanel::RefreshScheduleUIView));
}

void SchedulePanel::RefreshScheduleUIView(const MsgArgs&) {
    // A virtual call: the subclass binds the lists again, so a newly opened timed slot gets its
    // view.
    RefreshList();
    for (auto& v : viewList) v->Refresh();
}

namespace {

// Slot i shows queued item i and, from the second slot on, the (i - 1)-th opened timed slot.
template <class View, class List>
void BindQueue(std::vector<std::unique_ptr<ScheduleView>>& views, List* list) {
    for (size_t i = 0; i < views.size(); ++i) {
        // The cast holds because each subclass binds with the same view type that its AddChild
        // creates.
        auto* view = static_cast<View*>(views[i].get());
        decltype(view->curData) data = nullptr;
        ScheduleQueueInfo* timed = nullptr;
        if (list) {
            if (i < list->ListSchedule.size()) data = list->ListSchedule[i];
            // Slot 0 never takes a timed entry. With two queued items and one timed entry, slot 0
            // gets item 0, slot 1 gets item 1 and the timer, and slot 2 gets neither.
            if (i >= 1 && list->ListScheduleQueueInfo.size() >= i)
                timed = list->ListScheduleQueueInfo[i - 1].get();
        }
        // Set on each binding, so the entry's callback refreshes the slot it is now bound to.
        if (timed) timed->TimeCallBack = [view] { view->Refresh(); };
        view->SetData(data, timed);
    }
}

}  // namespace

std::unique_ptr<ScheduleView> BuildingSchedule::AddChild(engine::Transform* layout, engine::Transform* out) {
    // The ID is the list's size before the new view is added, so IDs run 0, 1, 2 and match the
    // slot index.
    return std::make_unique<BuildingScheduleView>(static_cast<int32_t>(viewList.size()), layout, out);
}

void BuildingSchedule::RefreshList() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    // Without a world a null list is passed, which clears the items and timers from the slots.
    BindQueue<BuildingScheduleView>(viewList, w ? w->buildingInfo.get() : nullptr);
}

std::unique_ptr<ScheduleView> FacilitySchedule::AddChild(engine::Transform* layout, engine::Transform* out) {
    return std::make_unique<FacilityScheduleView>(static_cast<int32_t>(viewList.size()), layout, out);
}

void FacilitySchedule::RefreshList() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    BindQueue<FacilityScheduleView>(viewList, w ? w->facilityInfo.get() : nullptr);
}
