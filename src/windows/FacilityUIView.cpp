#include "windows/FacilityUIView.h"

#include "engine/core/Format.h"
#include "framework/lang/LangArg.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/refdata/EnumNames.h"
#include "framework/tutorial/TutorialMgr.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/AdsWindow.h"
#include "windows/FacilityWindow.h"
#include "windows/ZoMsgTipWindow.h"

namespace {
constexpr const char* kOwner = "FacilityWindow row";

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

FacilityUIView::FacilityUIView(engine::GameObject* go, FacilityWindow* window) : window_(window) {
    using WindowUtil::Find;
    ItemGO = go;
    Trans = go ? &go->transform() : nullptr;
    rectTransform = go ? engine::ui::RectTransform::Of(*go) : nullptr;
    imgIcon = Find<engine::ui::Image>(go, "Icon", kOwner, "image");
    txtLv = Find<engine::ui::Text>(go, "LV", kOwner, "text");
    txtState = Find<engine::ui::Text>(go, "build button/state", kOwner, "text");
    txtTittle = Find<engine::ui::Text>(go, "title", kOwner, "text");
    txtContent = Find<engine::ui::Text>(go, "Content", kOwner, "text");
    btnBuild = Find<engine::ui::Button>(go, "build button", kOwner, "button");
    shadowBuild = Find<engine::ui::Image>(go, "shadow", kOwner, "image");
    goNew = WindowUtil::FindObject(go, "NEW", kOwner);
    goLock = WindowUtil::FindObject(go, "Lock", kOwner);
    goUpgrade = WindowUtil::FindObject(go, "build button/upgrade", kOwner);
    txtLock = Find<engine::ui::Text>(go, "Lock/txt", kOwner, "text");
    if (engine::Transform* b = go ? go->transform().Find("build button") : nullptr)
        for (engine::Transform* c : b->children())
            if (c->gameObject().name().find("mat") != std::string::npos)
                matUIViews.push_back(std::make_unique<MatUIView>(&c->gameObject()));
    if (auto* b = btnBuild.Get()) b->onClick.AddListener([this] { OnBtnBuildClick(); }, {this, 1});
}

FacilityUIView::~FacilityUIView() {
    if (auto* b = btnBuild.Get()) b->onClick.RemoveListener({this, 1});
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
    RefreshData();
    WindowUtil::SetActive(ItemGO.Get(), true);
}

void FacilityUIView::RefreshData() {
    ::FacilityData* f = FacilityData;
    FacilityInfo* info = CurFacilities();
    if (!f || !info) return;
    int level = f->Level();
    Util::SetTextFormat(txtLv.Get(), "Lv{0}", {LangArg(level)});
    WindowUtil::SetActive(txtLv.Get(), level > 0);
    bool canBuild = f->IsCanBuild();
    if (f->isNew && level == 0 && canBuild) {
        WindowUtil::SetActive(goNew.Get(), true);
        f->isNew = false;
    } else {
        WindowUtil::SetActive(goNew.Get(), false);
    }
    if (f->IsMaxLevel()) {
        Util::SetText(txtLock.Get(), "Max Level");
        WindowUtil::SetActive(goLock.Get(), true);
    } else if (f->IsPreBuildUnLock()) {
        if (!f->IsLevelCanBuild()) {
            if (f->RefData && f->RefData->Index == 1)
                Util::SetTextFormat(txtLock.Get(), "Finish all Lv{0} items", {LangArg(level)});
            else
                Util::SetText(txtLock.Get(), "Need to upgrade the previous items");
            WindowUtil::SetActive(goLock.Get(), true);
        } else {
            WindowUtil::SetActive(goLock.Get(), false);
        }
    } else {
        Util::SetText(txtLock.Get(), "Need to unlock the space station item");
        WindowUtil::SetActive(goLock.Get(), true);
    }
    Util::SetText(txtState.Get(), level == 0 ? "Build" : "Upgrade");
    BuildItemData* item = f->GetBuildItem();
    size_t n = item ? item->BuildCurrencyTypeList.size() : 0;
    std::string atlas = engine::Format("UI/Material_w{0}", FactoryMgr::Instance().CurFactoryID());
    for (size_t i = 0; i < matUIViews.size(); ++i) {
        MatUIView* slot = matUIViews[i].get();
        if (i < n) {
            EnumCurrencyType type = item->BuildCurrencyTypeList[i];
            BuildCurrencyData* cost = item->GetCurrencyData(type);
            WindowUtil::SetActive(slot->gameObject.Get(), true);
            Util::SetSprite(slot->img.Get(), EnumName(type), atlas);
            if (auto* t = slot->txt.Get()) t->SetText(std::to_string(cost ? cost->CostCount : 0));
        } else {
            WindowUtil::SetActive(slot->gameObject.Get(), false);
        }
    }
    std::string color;
    if (info->IsInSchedule(f)) {
        if (auto* b = btnBuild.Get()) b->SetInteractable(false);
        bool building = item && item->State() == BuildingState::Building;
        WindowUtil::SetActive(goUpgrade.Get(), building);
        Util::SetText(txtState.Get(), building ? "Under Construction" : "Queuing");
        color = "#457BFF";
    } else {
        WindowUtil::SetActive(goUpgrade.Get(), false);
        if (auto* b = btnBuild.Get()) b->SetInteractable(true);
        color = level > 0 ? "#457BFF" : "#14C819";
    }
    btnColorStr = color;
    curBtnColorStr = color;
    WindowUtil::ApplyButtonColor(
        btnBuild.Get() ? btnBuild->gameObject().GetComponent<engine::ui::Image>() : nullptr,
        shadowBuild.Get(), color);
}

void FacilityUIView::ClearData() {
    FacilityData = nullptr;
    WindowUtil::SetActive(ItemGO.Get(), false);
}

void FacilityUIView::OnBtnBuildClick() {
    ::FacilityData* f = FacilityData;
    FacilityInfo* info = CurFacilities();
    if (!f || !info) return;
    if (info->IsBuilding() || info->GetScheduleNum() > 0) {
        if (info->IsInSchedule(f)) {
            engine::Log::Info("FacilityWindow: " + f->RefData->Tittle + " is queued already; tap ignored");
            return;
        }
        if (info->IsScheduleMax() || (info->IsQueueMax() && !AdsWindow::IsOffered(ADRewardType::Schedule))) {
            ZoMsgTipWindow::ShowTip("Queue Max");
            return;
        }
        if (info->IsQueueMax()) {
            AdsWindow::OpenWindow(ADRewardType::Schedule, [f] {
                if (FacilityWindow* w = FacilityWindow::Instance()) w->SuccessAD(f);
            });
            return;
        }
        StartBuild();
        return;
    }
    BuildItemData* item = f->GetBuildItem();
    BuildingState s = item ? item->State() : BuildingState::Lock;
    if (s != BuildingState::BuildOver && s != BuildingState::Lock) return;
    StartBuild();
}

void FacilityUIView::StartBuild() {
    ::FacilityData* f = FacilityData;
    FacilityInfo* info = CurFacilities();
    if (!f || !info) return;
    if (!f->StartBuild()) {
        engine::Log::Info("FacilityWindow: " + (f->RefData ? f->RefData->Tittle : std::string("a facility")) +
                          " cannot be built now; nothing queued");
        RefreshData();
        return;
    }
    TutorialMgr& tutorial = TutorialMgr::Instance();
    if (tutorial.IsFeaturesOpen(BaseTutorialState::BuildFacility)) tutorial.FeatureEnd();
    if (info->IsQueueMax() && window_) window_->CloseWindow();
    Send::SendMsg(SendType::RefreshMainNew);
}
