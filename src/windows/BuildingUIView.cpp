/*
 * Shows the current factory's buildings in the station window: a heading for a building, and under
 * it rows that each present one part, its lock reason and its order button. SetData binds a row to
 * a part and runs RefreshData, which can be repeated while the part stays bound. The remaining
 * overrides answer the base row's questions about queueing and ordering from the same bound part.
 * Rows hold plain pointers into the model and own none of it.
 */
#include "windows/BuildingUIView.h"

#include "engine/core/Format.h"
#include "framework/lang/UtilUi.h"
#include "framework/refdata/RefLanguage.h"
#include "framework/tutorial/TutorialMgr.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/AdsWindow.h"
#include "windows/SSWindow.h"
#include "windows/ZoMsgTipWindow.h"

namespace {
// Looked up on each call and not kept, so a row follows a change of the current factory. Null when
// there is no current factory, which the callers here that use the result themselves test for.
BuildingInfo* CurBuildings() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    return w ? w->buildingInfo.get() : nullptr;
}
}  // namespace

SubTitleUIView::SubTitleUIView(engine::GameObject* go) {
    gameObject = go;
    transform = go ? &go->transform() : nullptr;
    txtTitle = WindowUtil::Find<engine::ui::Text>(go, "title", "SSWindow subtitle", "text");
}

void SubTitleUIView::SetData(BuildingData* building) {
    buildingData = building;
    if (building && building->config) Util::SetText(txtTitle.Get(), building->config->Name);
    itemState = ItemState::InUse;
    WindowUtil::SetActive(gameObject.Get(), true);
}

// Hides the heading without destroying it, so a later SetData can bind it to another building.
void SubTitleUIView::ClearData() {
    itemState = ItemState::None;
    buildingData = nullptr;
    WindowUtil::SetActive(gameObject.Get(), false);
}

BuildingUIView::BuildingUIView(engine::GameObject* go, SSWindow* window)
    : BuildItemUIView(go, window, "SSWindow") {}

void BuildingUIView::SetData(BuildingItemData* part) {
    BuildingData = part;
    if (part) {
        // The atlas goes with the factory: for factory ID 2 the icon is looked for in UI/SS_w2.
        Util::SetSprite(imgIcon.Get(), part->GetIconName(),
                        engine::Format("UI/SS_w{0}", FactoryMgr::Instance().CurFactoryID()));
        if (part->RefData) Util::SetText(txtTittle.Get(), part->RefData->Tittle);
    }
    // The lock and queue state are worked out before the row is activated, so a reused row does
    // not come up with the state of the part it held before.
    RefreshData();
    itemState = ItemState::InUse;
    WindowUtil::SetActive(ItemGO.Get(), true);
}

void BuildingUIView::RefreshData() {
    BuildingItemData* part = BuildingData;
    BuildingInfo* info = CurBuildings();
    if (!part || !info) return;
    bool canBuild = part->IsCanBuild();
    // A part that is new but cannot be built yet keeps its flag, so the badge waits for the
    // refresh in which it becomes buildable.
    if (part->isNew && canBuild) {
        WindowUtil::SetActive(goNew.Get(), true);
        part->isNew = false;
    } else {
        WindowUtil::SetActive(goNew.Get(), false);
    }
    SetState("Build");
    LockReason why;
    // A buildable part skips the search for a reason; `why` then stays empty, and it is read only
    // when `locked` is true.
    const bool locked = !canBuild && Locked(why);
    if (locked)
        SetLockText(why);
    else
        SetLock(false, {});
    // Being queued takes precedence over being locked: a part in the schedule gets the queued look
    // whatever Locked said.
    if (info->IsInSchedule(part))
        ShowQueued();
    else
        ShowOrderable("#14C819", locked);
}

// Tests the reasons in a fixed order: part at its maximum, facility missing, earlier part missing.
// The first that applies is the one shown. `why` is written only on the paths that return true,
// and a row without a part or a factory counts as not locked.
bool BuildingUIView::Locked(LockReason& why) const {
    BuildingItemData* part = BuildingData;
    BuildingInfo* info = CurBuildings();
    if (!part || !info || part->IsCanBuild()) return false;
    // Comes before the prerequisites, because a part at its maximum has nothing left to wait for
    // and must not name something to build.
    if (part->IsMax()) {
        why = {"locked", {}};
        return true;
    }
    const ::BuildingData* building = part->buildingData;
    if (!part->IsPreBuildUnLock()) {
        // The building waits for a facility: name it.
        FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
        // Any link of this chain may be absent; the row then falls back to the general sentence
        // and names no facility.
        FacilityData* f =
            world && world->facilityInfo && building && building->config
                ? world->facilityInfo->GetFacilityDataByFacilityType(building->config->Prebuilding)
                : nullptr;
        if (f && f->RefData)
            why = {"Build {0} first", {RefLanguage::GetValue(f->RefData->Tittle)}};
        else
            why = {"Need to unlock the facility item", {}};
        return true;
    }
    // A structural part waits for the one before it, equipment for its building's structure: name the
    // first part still missing.
    const BuildingItemData* missing = nullptr;
    if (building) {
        const auto& parts = building->buildingItemDatas;
        if (part->RefData && part->RefData->IsInfrastructure) {
            // ItemID is used as a zero-based position in the building's list: a part with ItemID 3
            // waits for parts[2]. ItemID 0 has no predecessor and gets the general sentence, and
            // the size test keeps a larger ID from reading past the end.
            if (part->ItemID > 0 && part->ItemID - 1 < static_cast<int32_t>(parts.size()))
                missing = parts[static_cast<size_t>(part->ItemID - 1)];
        } else {
            // List order decides: if the first structural part is at its maximum and the second is
            // not, the second is named even when a third is missing too.
            for (const BuildingItemData* p : parts)
                if (p->RefData && p->RefData->IsInfrastructure && !p->IsMax()) {
                    missing = p;
                    break;
                }
        }
    }
    if (missing && missing->RefData)
        why = {"Build {0} first", {RefLanguage::GetValue(missing->RefData->Tittle)}};
    else
        why = {"Need to unlock the previous items", {}};
    return true;
}

void BuildingUIView::ClearData() {
    BuildingData = nullptr;
    itemState = ItemState::None;
    WindowUtil::SetActive(ItemGO.Get(), false);
}

IBuildData* BuildingUIView::Item() const { return BuildingData; }

bool BuildingUIView::CanQueue() const {
    BuildingInfo* info = CurBuildings();
    return info && BuildingData && info->IsCanBuild(BuildingData);
}

BuildItemUIView::QueueFacts BuildingUIView::Facts() const { return FactsOf(CurBuildings(), BuildingData); }

// Needs a bound part, as BuildingData is used without a test. A part that has no BuildItemData yet
// counts as Lock and so may be ordered; in another state only a part at its maximum passes.
bool BuildingUIView::CanOrderNow() const {
    BuildingItemData* part = BuildingData;
    BuildingState s = part->BuildItemData ? part->BuildItemData->State() : BuildingState::Lock;
    return s == BuildingState::Lock || part->IsMax();
}

void BuildingUIView::ShowQueueMax() { ZoMsgTipWindow::ShowTip("Queue Max"); }

void BuildingUIView::OfferSlot() {
    BuildingItemData* part = BuildingData;
    // The callback holds the part and not the row, and looks the window up again when it runs. If
    // the window no longer exists, it does nothing.
    AdsWindow::OpenWindow(ADRewardType::Schedule, [part] {
        // The row may show another part by the time the video ends; act on the one tapped.
        if (SSWindow* w = SSWindow::Instance()) w->SuccessAD(part);
    });
}

// Needs a bound part, like CanOrderNow; the result of StartBuild is passed on to the base row.
bool BuildingUIView::Order() { return BuildingData->StartBuild(); }

void BuildingUIView::OnOrdered() {
    TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildBuilding);
}

std::string BuildingUIView::Title() const {
    return BuildingData && BuildingData->RefData ? BuildingData->RefData->Tittle : std::string("a part");
}

void BuildingUIView::SuccessAD(BuildingItemData* part) {
    if (SSWindow* w = SSWindow::Instance()) w->SuccessAD(part);
}
