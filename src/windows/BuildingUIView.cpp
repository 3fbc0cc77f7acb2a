#include "windows/BuildingUIView.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/tutorial/TutorialMgr.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "windows/AdsWindow.h"
#include "windows/SSWindow.h"
#include "windows/ZoMsgTipWindow.h"

namespace {
constexpr const char* kOwner = "SSWindow row";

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

void SubTitleUIView::ClearData() {
    itemState = ItemState::None;
    buildingData = nullptr;
    WindowUtil::SetActive(gameObject.Get(), false);
}

BuildingUIView::BuildingUIView(engine::GameObject* go, SSWindow* window) : window_(window) {
    using WindowUtil::Find;
    ItemGO = go;
    Trans = go ? &go->transform() : nullptr;
    rectTransform = go ? engine::ui::RectTransform::Of(*go) : nullptr;
    imgBg = go ? go->GetComponent<engine::ui::Image>() : nullptr;
    imgIcon = Find<engine::ui::Image>(go, "Icon", kOwner, "image");
    txtState = Find<engine::ui::Text>(go, "build button/state", kOwner, "text");
    txtTittle = Find<engine::ui::Text>(go, "title", kOwner, "text");
    btnBuild = Find<engine::ui::Button>(go, "build button", kOwner, "button");
    shadowBuild = Find<engine::ui::Image>(go, "shadow", kOwner, "image");
    goNew = WindowUtil::FindObject(go, "NEW", kOwner);
    goLock = WindowUtil::FindObject(go, "Lock", kOwner);
    goUpgrade = WindowUtil::FindObject(go, "build button/upgrade", kOwner);
    txtLock = Find<engine::ui::Text>(go, "Lock/txt", kOwner, "text");
    if (auto* b = btnBuild.Get()) b->onClick.AddListener([this] { OnBtnBuildClick(); }, {this, 1});
}

BuildingUIView::~BuildingUIView() {
    if (auto* b = btnBuild.Get()) b->onClick.RemoveListener({this, 1});
}

void BuildingUIView::SetData(BuildingItemData* part) {
    BuildingData = part;
    if (part) {
        Util::SetSprite(imgIcon.Get(), part->GetIconName(),
                        engine::Format("UI/SS_w{0}", FactoryMgr::Instance().CurFactoryID()));
        if (part->RefData) Util::SetText(txtTittle.Get(), part->RefData->Tittle);
    }
    RefreshData();
    itemState = ItemState::InUse;
    WindowUtil::SetActive(ItemGO.Get(), true);
}

void BuildingUIView::SetLock(bool shown, const std::string& key) {
    WindowUtil::SetActive(goLock.Get(), shown);
    if (shown && key != lockKey_) {
        lockKey_ = key;
        Util::SetText(txtLock.Get(), key);
    }
}

void BuildingUIView::SetState(const std::string& key) {
    if (key == stateKey_) return;
    stateKey_ = key;
    Util::SetText(txtState.Get(), key);
}

void BuildingUIView::RefreshData() {
    BuildingItemData* part = BuildingData;
    BuildingInfo* info = CurBuildings();
    if (!part || !info) return;
    bool canBuild = part->IsCanBuild();
    if (part->isNew && canBuild) {
        WindowUtil::SetActive(goNew.Get(), true);
        part->isNew = false;
    } else {
        WindowUtil::SetActive(goNew.Get(), false);
    }
    SetState("Build");
    if (part->IsMax())
        SetLock(true, "locked");
    else if (part->IsPreBuildUnLock())
        SetLock(!canBuild, "Need to unlock the previous items");
    else
        SetLock(true, "Need to unlock the facility item");
    std::string color;
    if (info->IsInSchedule(part)) {
        if (auto* b = btnBuild.Get()) b->SetInteractable(false);
        bool started = part->BuildItemData && part->BuildItemData->State() != BuildingState::Lock;
        WindowUtil::SetActive(goUpgrade.Get(), started);
        SetState(started ? "Under Construction" : "Queuing");
        color = "#457BFF";
    } else {
        WindowUtil::SetActive(goUpgrade.Get(), false);
        if (auto* b = btnBuild.Get()) b->SetInteractable(true);
        color = "#14C819";
    }
    btnColorStr = color;
    curBtnColorStr = color;
    WindowUtil::ApplyButtonColor(
        btnBuild.Get() ? btnBuild->gameObject().GetComponent<engine::ui::Image>() : nullptr,
        shadowBuild.Get(), color);
}

void BuildingUIView::ClearData() {
    BuildingData = nullptr;
    itemState = ItemState::None;
    WindowUtil::SetActive(ItemGO.Get(), false);
}

void BuildingUIView::OnBtnBuildClick() {
    BuildingItemData* part = BuildingData;
    BuildingInfo* info = CurBuildings();
    if (!part || !info) return;
    if (info->IsBuilding() || info->GetScheduleNum() > 0) {
        if (info->IsInSchedule(part)) {
            engine::Log::Info("SSWindow: " + part->RefData->Tittle + " is queued already; tap ignored");
            return;
        }
        if (info->IsScheduleMax() || (info->IsQueueMax() && !AdsWindow::IsOffered(ADRewardType::Schedule))) {
            ZoMsgTipWindow::ShowTip("Queue Max");
            return;
        }
        if (info->IsQueueMax()) {
            AdsWindow::OpenWindow(ADRewardType::Schedule, [part] {
                // The row may show another part by the time the video ends; act on the one tapped.
                if (SSWindow* w = SSWindow::Instance()) w->SuccessAD(part);
            });
            return;
        }
        StartBuild();
        return;
    }
    BuildingState s = part->BuildItemData ? part->BuildItemData->State() : BuildingState::Lock;
    if (s != BuildingState::Lock && !part->IsMax()) return;
    StartBuild();
}

void BuildingUIView::StartBuild() {
    BuildingItemData* part = BuildingData;
    BuildingInfo* info = CurBuildings();
    if (!part || !info) return;
    if (!part->StartBuild()) {
        engine::Log::Info("SSWindow: " + (part->RefData ? part->RefData->Tittle : std::string("a part")) +
                          " cannot be built now; nothing queued");
        RefreshData();
        return;
    }
    TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildBuilding);
    if (info->IsQueueMax() && window_) window_->CloseWindow();
    Send::SendMsg(SendType::RefreshMainNew);
}

void BuildingUIView::SuccessAD(BuildingItemData* part) {
    if (SSWindow* w = SSWindow::Instance()) w->SuccessAD(part);
}
