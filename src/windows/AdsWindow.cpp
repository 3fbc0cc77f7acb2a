/*
 * Carries a video reward from request to grant. OpenWindow stores a fresh Offer and shows its
 * panel; a watch tap hands that Offer to the ad manager, a collect tap grants it directly, and
 * both paths meet in Grant, which pays, runs the requester's action and closes the window if it
 * still holds the same offer. Pending video callbacks share ownership of the Offer, so a late
 * answer still finds its own type, action and world after the window has closed or moved on.
 */
#include "windows/AdsWindow.h"

#include "ads/MyAdManager.h"
#include "ads/OfflineReward.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/window/WindowMgr.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/WindowControls.h"
#include "windows/WindowUtil.h"
#include "windows/ZoMsgTipWindow.h"

namespace {
constexpr const char* kOwner = "AdsWindow";

// The address serves only as an identity. Grant compares it and never dereferences it, so an Offer
// may keep the address of a world that no longer exists.
const void* CurWorld() { return FactoryMgr::Instance().curFactoryInfo; }

// Only the window manager's own list is asked: looking must not create the window.
AdsWindow* ExistingWindow() {
    auto& all = WindowMgr::Instance().allList;
    auto it = all.find("AdsWindow");
    return it == all.end() ? nullptr : dynamic_cast<AdsWindow*>(it->second.Get());
}
}  // namespace

AdsPanelView::AdsPanelView(ADRewardType type_, engine::GameObject& go_) : go(&go_), type(type_) {
    button = WindowUtil::Find<engine::ui::Button>(&go_, "button", kOwner, "watch button");
    if (type == ADRewardType::Offline)
        btnCollect = WindowUtil::Find<engine::ui::Button>(&go_, "btnCollect", kOwner, "collect button");
    // For the other kinds these refs stay null, and Show returns before it reaches them.
    if (type == ADRewardType::Resources || type == ADRewardType::Offline) {
        imgMain = WindowUtil::Find<engine::ui::Image>(&go_, "Image (2)", kOwner, "image");
        imgIcon = WindowUtil::Find<engine::ui::Image>(&go_, "Iron", kOwner, "alloy icon");
        txtIron = WindowUtil::Find<engine::ui::Text>(&go_, "Iron/Text", kOwner, "alloy amount");
        imgGlass = WindowUtil::Find<engine::ui::Image>(&go_, "glass", kOwner, "chip icon");
        txtGlass = WindowUtil::Find<engine::ui::Text>(&go_, "glass/Text", kOwner, "chip amount");
    }
    WindowUtil::SetActive(&go_, false);
}

void AdsPanelView::Show(bool show) {
    WindowUtil::SetActive(go.Get(), show);
    if (!show) return;
    // Without videos only what can be had without one is offered.
    WindowUtil::SetActive(button.Get(), MyAdManager::Instance().IsRewardADAvailable());
    if (type != ADRewardType::Resources && type != ADRewardType::Offline) return;
    FactoryMgr& factory = FactoryMgr::Instance();
    // The resources amounts are worked out from the current world at each showing, while the
    // offline amounts are the ones OfflineReward already holds.
    RewardAmounts amounts = type == ADRewardType::Resources
                                ? AdRewardGrant::ResourcesOffer(factory.curFactoryInfo)
                                : OfflineReward::Instance().offer;
    rewardIron = amounts.alloy;
    rewardGlass = amounts.chip;
    // The factory id selects the art: id 2 gives "Material_w2/Alloy" and "Material_w2/Chip".
    const std::string world = std::to_string(factory.CurFactoryID());
    Util::SetSprite(imgMain.Get(), "Material_w" + world + "/Mateirlas_w" + world, "UI");
    Util::SetSprite(imgIcon.Get(), "Material_w" + world + "/Alloy", "UI");
    Util::SetSprite(imgGlass.Get(), "Material_w" + world + "/Chip", "UI");
    if (auto* t = txtIron.Get()) t->SetText(std::to_string(rewardIron));
    if (auto* t = txtGlass.Get()) t->SetText(std::to_string(rewardGlass));
}

void AdsWindow::InitCtrl() {
    btnClose = WindowUtil::Find<engine::ui::Button>(&gameObject(), "BG/Top/btnClose", kOwner, "close button");
    txtAway = WindowUtil::Find<engine::ui::Text>(&gameObject(), "BG/Offline/Desc", kOwner, "time away");
    // Each path ties a panel object to its reward kind. The two spaces in "BG/Waiting  List" are
    // part of the path.
    const std::pair<const char*, ADRewardType> panels[] = {
        {"BG/Resource", ADRewardType::Resources},  {"BG/Workers", ADRewardType::ExtraWorker},
        {"BG/Manager", ADRewardType::Manager},     {"BG/Vehicle", ADRewardType::FlyBag},
        {"BG/Boost", ADRewardType::CompleteBuild}, {"BG/Waiting  List", ADRewardType::Schedule},
        {"BG/Offline", ADRewardType::Offline},
    };
    for (const auto& [path, type] : panels) {
        // A kind that already has a view keeps it, so running InitCtrl again does not replace
        // views whose buttons may carry listeners.
        if (viewDic.count(type)) continue;
        if (engine::GameObject* go = WindowUtil::FindObject(&gameObject(), path, kOwner))
            viewDic[type] = std::make_unique<AdsPanelView>(type, *go);
    }
}

bool AdsWindow::IsOffered(ADRewardType type) {
    return type == ADRewardType::Offline || MyAdManager::Instance().IsRewardADAvailable();
}

void AdsWindow::OpenWindow(ADRewardType type, std::function<void()> action) {
    if (!IsOffered(type)) {
        // A panel whose only button is hidden would leave the player nothing to do but close it.
        engine::Log::Info("AdsWindow: no videos in this run; the offer of " + EnumName(type) +
                          " is not shown");
        return;
    }
    AdsWindow* w = Instance();
    if (!w) {
        engine::Log::Error("AdsWindow: the window asset is missing; the offer of " + EnumName(type) +
                           " is not shown");
        return;
    }
    // The kind and the offer are set before the window opens, because ShowPanels picks the visible
    // panel by `curRewardType`.
    w->curRewardType = type;
    // Copied here because the next statement moves `action` into the Offer; the Offer's copy is
    // the one Grant runs.
    w->action = action;
    // A new offer: a late answer to the video of an earlier one grants that one, never this one.
    w->offer_ = std::make_shared<Offer>(Offer{type, std::move(action), CurWorld(), false});
    // The player must choose for the offline reward: it has no close button.
    WindowUtil::SetActive(w->btnClose.Get(), type != ADRewardType::Offline);
    if (w->hasOpen) {
        w->ShowPanels();  // already open for another offer: switch panels in place
        return;
    }
    WindowMgr::Instance().OpenWindow<AdsWindow>();
}

void AdsWindow::OpenOfflineWindow(int64_t offlineTime_) {
    if (!OfflineReward::Instance().HasOffer()) {
        engine::Log::Info("AdsWindow: no offline reward to offer for " + std::to_string(offlineTime_) + " s");
        return;
    }
    // Stored before opening, since ShowPanels formats it into the text. If there is no window, the
    // call below logs the error.
    if (AdsWindow* w = Instance()) w->offlineTime = offlineTime_;
    OpenWindow(ADRewardType::Offline, {});
}

bool AdsWindow::IsShowing(ADRewardType type) {
    AdsWindow* w = ExistingWindow();
    return w && w->hasOpen && w->curRewardType == type;
}

void AdsWindow::OnPreOpen() { ShowPanels(); }

void AdsWindow::ShowPanels() {
    // Visits every view, so the panel of the previous offer is hidden in the same pass that shows
    // the new one.
    for (auto& [type, view] : viewDic) view->Show(type == curRewardType);
    if (curRewardType == ADRewardType::Offline && txtAway)
        Util::SetTextFormat(txtAway.Get(), kAwayText, {AwayClock(offlineTime)});
}

std::string AdsWindow::AwayClock(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 s gives h 1, m 62 % 60 = 2 and s 5, shown as "1:02:05"; 125 s gives "2:05".
    const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return engine::Format("{0}:{1:00}:{2:00}", h, m, s);
    return engine::Format("{0}:{1:00}", m, s);
}

void AdsWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] { CloseWindow(); });
    for (auto& [type, view] : viewDic) {
        WindowControls::OnClick(view->button.Get(), this, [this] { OnWatchClick(); });
        WindowControls::OnClick(view->btnCollect.Get(), this, [this] { OnCollectClick(); });
    }
    Send::RegisterMsg(SendType::ScheduleChange, BroadcastCallBack(this, &AdsWindow::OnScheduleChange));
}

// Mirrors InitMsg: whatever is hooked up there under `this` has to be released here, or the
// buttons and the message hub would keep calling a window that is done. The HasInstance test
// covers a shutdown in which Send goes first.
void AdsWindow::ClearMsg() {
    WindowControls::ClearClicks(btnClose.Get(), this);
    for (auto& [type, view] : viewDic) {
        WindowControls::ClearClicks(view->button.Get(), this);
        WindowControls::ClearClicks(view->btnCollect.Get(), this);
    }
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::ScheduleChange, BroadcastCallBack(this, &AdsWindow::OnScheduleChange));
}

void AdsWindow::OnScheduleChange(const MsgArgs&) {
    // The queue changed underneath the offer of a slot.
    if (curRewardType == ADRewardType::Schedule) CloseWindow();
}

void AdsWindow::OnWatchClick() {
    if (!hasOpen || !offer_) return;
    // The callback captures the Offer and not the window, so the reward can still be granted if
    // the window is closed or destroyed while the video plays.
    std::shared_ptr<Offer> offer = offer_;
    MyAdManager::Instance().ShowRewardAD(
        offer->type, [offer] { Grant(offer, true); }, &NoRewardTip);
}

void AdsWindow::NoRewardTip(int32_t code) {
    // Nothing granted must never look like a tap that did nothing.
    ZoMsgTipWindow::ShowTip(code == 1 ? kClosedEarlyTip : kFailedTip);
}

void AdsWindow::OnCollectClick() {
    // Only the offline reward can be had without a video; `false` tells Grant that none was
    // watched.
    if (!hasOpen || !offer_ || offer_->type != ADRewardType::Offline) return;
    Grant(offer_, false);
}

void AdsWindow::Grant(const std::shared_ptr<Offer>& offer, bool watched) {
    // Set before anything is paid or run, so an offer pays once. If the player collects while a
    // video is still pending, the video's later answer ends here.
    if (offer->granted) {
        engine::Log::Warning("AdsWindow: the " + EnumName(offer->type) + " reward was granted already");
        return;
    }
    offer->granted = true;
    // A world change does not stop the payment below; it only decides whether the requester's
    // action still runs.
    const bool sameWorld = offer->world == CurWorld();
    switch (offer->type) {
        case ADRewardType::Offline: OfflineReward::Instance().Collect(watched); break;
        case ADRewardType::CompleteBuild:
        case ADRewardType::Schedule: break;  // the requester's action does the work
        default: AdRewardGrant::SuccessAD(offer->type); break;
    }
    if (offer->action) {
        // The build or queue it was asked for belongs to a world that is gone.
        if (sameWorld)
            offer->action();
        else
            engine::Log::Warning("AdsWindow: the " + EnumName(offer->type) +
                                 " reward came after a world change; its request is dropped");
    }
    AdsWindow* w = ExistingWindow();
    // Compared after the action has run: if that action, or anything since the request, put up a
    // newer offer, `offer_` differs and the window stays open for it.
    if (w && w->offer_ == offer) w->SuccessAD();
}

void AdsWindow::SuccessAD() {
    // The action ran with the grant; what is left is to close.
    action = nullptr;
    if (hasOpen) CloseWindow();
}
