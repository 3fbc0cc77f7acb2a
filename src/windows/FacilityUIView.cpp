/*
 * Presents one facility per row with its level, the costs of its next build, its lock reason and
 * its order button. The constructor collects the cost slots the prefab offers, SetData binds a
 * facility and fills the fixed texts, and RefreshData redraws what changes with level and queue.
 * Locked supplies the reason shown on a blocked row, and the small overrides let the base row
 * queue and order the bound facility. The facility is a plain pointer into the model, while the
 * row owns its cost slots.
 */
#include "windows/FacilityUIView.h"

#include "engine/core/Format.h"
#include "framework/lang/LangArg.h"
#include "framework/lang/UtilUi.h"
#include "framework/refdata/EnumNames.h"
#include "framework/refdata/RefLanguage.h"
#include "framework/tutorial/TutorialMgr.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/AdsWindow.h"
#include "windows/FacilityWindow.h"
#include "windows/ZoMsgTipWindow.h"

namespace {
constexpr const char* kOwner = "FacilityWindow row";

// Null without a current factory. It is asked for anew on each call, so rows do not keep a pointer
// to a factory that has been replaced.
FacilityInfo* CurFacilities() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    return w ? w->facilityInfo.get() : nullptr;
}
}  // namespace

MatUIView::MatUIView(engine::GameObject* go) {
    gameObject = go;
    img = WindowUtil::Find<engine::ui::Image>(go, "Image", "FacilityWindow cost", "image");
    txt = WindowUtil::Find<engine::ui::Text>(go, "Count", "FacilityWindow cost", "text");
}

FacilityUIView::FacilityUIView(engine::GameObject* go, FacilityWindow* window)
    : BuildItemUIView(go, window, "FacilityWindow") {
    txtLv = WindowUtil::Find<engine::ui::Text>(go, "LV", kOwner, "text");
    txtContent = WindowUtil::Find<engine::ui::Text>(go, "Content", kOwner, "text");
    // The cost slots are the direct children of the button whose names contain "mat", in lower
    // case. Their order in the prefab is the order in which costs are filled in, and their number
    // limits how many costs a row can show.
    if (engine::Transform* b = go ? go->transform().Find("build button") : nullptr)
        for (engine::Transform* c : b->children())
            if (c->gameObject().name().find("mat") != std::string::npos)
                matUIViews.push_back(std::make_unique<MatUIView>(&c->gameObject()));
}

void FacilityUIView::SetData(::FacilityData* facility) {
    FacilityData = facility;
    if (facility) {
        Util::SetSprite(imgIcon.Get(), facility->GetIconName(), "UI/Machine");
        if (facility->RefData) {
            Util::SetText(txtTittle.Get(), facility->RefData->Tittle);
            Util::SetText(txtContent.Get(), facility->RefData->Content);
        }
    }
    // Level, costs and lock are drawn before the row is activated, so a reused row does not appear
    // with those of its former facility.
    RefreshData();
    WindowUtil::SetActive(ItemGO.Get(), true);
}

void FacilityUIView::RefreshData() {
    ::FacilityData* f = FacilityData;
    FacilityInfo* info = CurFacilities();
    if (!f || !info) return;
    int level = f->Level();
    Util::SetTextFormat(txtLv.Get(), "Lv{0}", {LangArg(level)});
    // Level 0 means not built yet, so the label is hidden and "Lv0" is not shown.
    WindowUtil::SetActive(txtLv.Get(), level > 0);
    bool canBuild = f->IsCanBuild();
    // Only a facility that is still unbuilt can carry the badge, and the flag is kept until it can
    // be built.
    if (f->isNew && level == 0 && canBuild) {
        WindowUtil::SetActive(goNew.Get(), true);
        f->isNew = false;
    } else {
        WindowUtil::SetActive(goNew.Get(), false);
    }
    LockReason why;
    // Asked whatever canBuild says, since Locked makes its own tests; canBuild serves only the
    // badge here.
    const bool locked = Locked(why);
    if (locked)
        SetLockText(why);
    else
        SetLock(false, {});
    SetState(level == 0 ? "Build" : "Upgrade");
    BuildItemData* item = f->GetBuildItem();
    // Without a build item there are no costs, and the loop below hides every slot.
    size_t n = item ? item->BuildCurrencyTypeList.size() : 0;
    std::string atlas = engine::Format("UI/Material_w{0}", FactoryMgr::Instance().CurFactoryID());
    for (size_t i = 0; i < matUIViews.size(); ++i) {
        MatUIView* slot = matUIViews[i].get();
        // With three slots and two costs, slots 0 and 1 are filled and slot 2 is hidden. Hidden
        // slots have to be switched on again here, because an earlier refresh may have turned them
        // off.
        if (i < n) {
            EnumCurrencyType type = item->BuildCurrencyTypeList[i];
            BuildCurrencyData* cost = item->GetCurrencyData(type);
            WindowUtil::SetActive(slot->gameObject.Get(), true);
            Util::SetSprite(slot->img.Get(), EnumName(type), atlas);
            // A listed currency without cost data is shown as 0.
            if (auto* t = slot->txt.Get()) t->SetText(std::to_string(cost ? cost->CostCount : 0));
        } else {
            WindowUtil::SetActive(slot->gameObject.Get(), false);
        }
    }
    // A queued facility gets the queued look even if it is locked; otherwise the colour tells a
    // first build from an upgrade.
    if (info->IsInSchedule(f))
        ShowQueued();
    else
        ShowOrderable(level > 0 ? "#457BFF" : "#14C819", locked);
}

// Gives the first reason that applies, in this order: highest level reached, building missing,
// other facilities behind. `why` is set only when the result is true. Without a facility or a
// factory the row counts as not locked.
bool FacilityUIView::Locked(LockReason& why) const {
    ::FacilityData* f = FacilityData;
    FacilityInfo* info = CurFacilities();
    if (!f || !info) return false;
    // Tested first, because a facility at its highest level has no next level to wait for.
    if (f->IsMaxLevel()) {
        why = {"Max Level", {}};
        return true;
    }
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    if (!f->IsPreBuildUnLock()) {
        // Waits for a building's structure: name the building.
        const RefBuildingData* building = nullptr;
        // Prebuilding is compared with the building's type and not with its position in the list,
        // so the whole list is searched. With no match the general sentence is used.
        if (world && world->buildingInfo && f->RefData)
            for (const ::BuildingData* b : world->buildingInfo->BuildingDataList)
                if (b->config && b->config->BuildingType == f->RefData->Prebuilding) building = b->config;
        if (building)
            why = {"Build {0} first", {RefLanguage::GetValue(building->Name)}};
        else
            why = {"Need to unlock the space station item", {}};
        return true;
    }
    // Past this point the facility's own prerequisite is met and only the level rule can hold it
    // back.
    if (f->IsLevelCanBuild()) return false;
    // The facility with Index 1 waits for a whole level and not for one named neighbour: at level
    // 2 it reads "Finish all Lv2 items".
    if (f->RefData && f->RefData->Index == 1) {
        why = {"Finish all Lv{0} items", {f->Level()}};
        return true;
    }
    // Facilities advance together: name one of those furthest behind.
    const int least = info->GetMiniFacilityLevel();
    // The first match in list order is named. If this facility is at level 2, another at 1 and the
    // lowest level is 1, the row says to upgrade that other one; with a lowest level of 0 it says
    // to build it. Those at their highest level are skipped, as they cannot be upgraded.
    for (::FacilityData* other : info->FacilityDataList)
        if (other != f && other->RefData && other->Level() == least && !other->IsMaxLevel()) {
            why = {least == 0 ? "Build {0} first" : "Upgrade {0} first",
                   {RefLanguage::GetValue(other->RefData->Tittle)}};
            return true;
        }
    // Reached when no other facility fits the search, so none can be named.
    why = {"Need to upgrade the previous items", {}};
    return true;
}

void FacilityUIView::ClearData() {
    FacilityData = nullptr;
    WindowUtil::SetActive(ItemGO.Get(), false);
}

IBuildData* FacilityUIView::Item() const { return FacilityData; }

bool FacilityUIView::CanQueue() const {
    FacilityInfo* info = CurFacilities();
    return info && FacilityData && info->IsCanBuild(FacilityData);
}

BuildItemUIView::QueueFacts FacilityUIView::Facts() const { return FactsOf(CurFacilities(), FacilityData); }

// Needs a bound facility. A missing build item counts as Lock, which may be ordered, as may
// BuildOver; other states are refused.
bool FacilityUIView::CanOrderNow() const {
    BuildItemData* item = FacilityData->GetBuildItem();
    BuildingState s = item ? item->State() : BuildingState::Lock;
    return s == BuildingState::BuildOver || s == BuildingState::Lock;
}

void FacilityUIView::ShowQueueMax() { ZoMsgTipWindow::ShowTip("Queue Max"); }

void FacilityUIView::OfferSlot() {
    ::FacilityData* f = FacilityData;
    // Holds the facility and not the row, since a sort or a rebinding may give the row another
    // facility before the reward arrives. The window is looked up at that moment and may be gone.
    AdsWindow::OpenWindow(ADRewardType::Schedule, [f] {
        if (FacilityWindow* w = FacilityWindow::Instance()) w->SuccessAD(f);
    });
}

bool FacilityUIView::Order() { return FacilityData->StartBuild(); }

void FacilityUIView::OnOrdered() {
    TutorialMgr& tutorial = TutorialMgr::Instance();
    // The tutorial is advanced only if its facility step is the open one, so an order placed at
    // another time leaves it alone.
    if (tutorial.IsFeaturesOpen(BaseTutorialState::BuildFacility)) tutorial.FeatureEnd();
}

std::string FacilityUIView::Title() const {
    return FacilityData && FacilityData->RefData ? FacilityData->RefData->Tittle : std::string("a facility");
}
