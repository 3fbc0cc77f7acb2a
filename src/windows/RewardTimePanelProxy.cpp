/*
 * Keeps the panel's offer buttons and boost displays in step with the reward infos held by
 * ADRewardMgr. Of finds or adds the component and builds its views once; SetData then draws the
 * current state and starts listening, and ClearData stops it. Messages decide what is visible,
 * while Step only counts time and rewrites the texts about once a second. The views keep plain
 * pointers to the infos, so those must outlive them, and a null info is tolerated throughout.
 */
#include "windows/RewardTimePanelProxy.h"

#include <cmath>

#include "ads/ADRewardMgr.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsWindow.h"
#include "windows/WindowUtil.h"

namespace {
constexpr const char* kOwner = "RewardTimePanelProxy";

// A missing info is in no state at all, which spares the callers a null check.
bool Is(const ADRewardInfo* info, ADRewardState s) { return info && info->state == s; }

// The type of a bus message's first argument; false for a message without one.
bool TypeOf(const MsgArgs& args, ADRewardType& type) {
    // On false, type is left unset, so callers must return before reading it.
    if (!args.IsEnum<ADRewardType>(0)) return false;
    type = args.Enum<ADRewardType>(0);
    return true;
}
}  // namespace

ADRewardBtnView::ADRewardBtnView(ADRewardType type_, engine::GameObject& go_)
    : type(type_), go(&go_), info(ADRewardMgr::Instance().GetInfo(type_)) {
    button = go_.GetComponent<engine::ui::Button>();
    txtTime = WindowUtil::Find<engine::ui::Text>(&go_, "Text", kOwner, "offer time");
    imgIcon = WindowUtil::Find<engine::ui::Image>(&go_, "Image", kOwner, "offer icon");
    // Starts hidden; Refresh or a message shows it once its offer is on.
    WindowUtil::SetActive(&go_, false);
    if (auto* b = button.Get()) {
        // The listener carries its own copy of the type instead of reaching into this view. The
        // pair {this, 1} is the key by which the destructor finds it again.
        const ADRewardType t = type;
        b->onClick.AddListener([t] { AdsWindow::OpenWindow(t, {}); }, {this, 1});
    }
    RefreshTime();
}

ADRewardBtnView::~ADRewardBtnView() {
    // The button belongs to the scene and may outlive this view; its listener would otherwise go
    // on opening the ads window.
    if (auto* b = button.Get()) b->onClick.RemoveListener({this, 1});
}

void ADRewardBtnView::Show(bool on) {
    if (on) {
        curTime = 0.0f;
        // Written before the button appears, so it never comes up with the time of an earlier
        // offer.
        RefreshTime();
    }
    WindowUtil::SetActive(go.Get(), on);
}

void ADRewardBtnView::Step(float dt) {
    // A hidden button does not count; Show restarts its clock anyway.
    if (!info || !go.Get() || !go->activeSelf()) return;
    curTime += dt;
    if (refreshTime <= curTime) {
        // The surplus is dropped: steps of 0.4 s refresh at 1.2 s and start again from 0. The time
        // shown does not drift, since it is worked out from the info each time.
        curTime = 0.0f;
        RefreshTime();
    }
}

void ADRewardBtnView::RefreshTime() {
    if (!info) return;
    // With a hideTime of 60 and a progress of 0.25, 45 seconds are left, shown as "00:45".
    const float left = (1.0f - info->GetShowProgress()) * info->hideTime;
    if (auto* t = txtTime.Get()) t->SetText(RewardTimePanelProxy::FormatTime(left));
    if (type == ADRewardType::Resources) {
        // The package holds the current world's materials.
        const std::string world = std::to_string(FactoryMgr::Instance().CurFactoryID());
        // World 2 gives "Material_w2/Mateirlas_w2". Setting it at each refresh lets the icon
        // follow a change of world while the offer is up.
        Util::SetSprite(imgIcon.Get(), "Material_w" + world + "/Mateirlas_w" + world, "UI");
    }
}

ADRewardTimeView::ADRewardTimeView(ADRewardType type_, engine::GameObject& go_)
    : type(type_), go(&go_), info(ADRewardMgr::Instance().GetInfo(type_)) {
    imgIcon = WindowUtil::Find<engine::ui::Image>(&go_, "icon", kOwner, "boost icon");
    txtTime = WindowUtil::Find<engine::ui::Text>(&go_, "Text", kOwner, "boost time");
    WindowUtil::SetActive(&go_, false);
}

// A view without an info is hidden like one whose boost is waiting.
void ADRewardTimeView::Refresh() {
    if (Is(info, ADRewardState::InUse)) {
        curTime = 0.0f;
        RefreshTime();
        WindowUtil::SetActive(go.Get(), true);
    } else if (!info || info->state == ADRewardState::Ready) {
        WindowUtil::SetActive(go.Get(), false);
    }
}

void ADRewardTimeView::Step(float dt) {
    // Goes by the boost's state, not by whether the display is visible, unlike the offer button.
    if (!Is(info, ADRewardState::InUse)) return;
    curTime += dt;
    if (refreshTime <= curTime) {
        curTime = 0.0f;
        RefreshTime();
    }
}

void ADRewardTimeView::RefreshTime() {
    if (!info) return;
    // A boost of 300 seconds at progress 0.5 has 150 left, shown as "02:30".
    const float left = (1.0f - info->GetTimeProgress()) * static_cast<float>(info->maxRewardTime);
    if (auto* t = txtTime.Get()) t->SetText(RewardTimePanelProxy::FormatTime(left));
}

RewardTimePanelProxy& RewardTimePanelProxy::Of(engine::GameObject& panel) {
    auto* proxy = panel.GetComponent<RewardTimePanelProxy>();
    if (!proxy) proxy = panel.AddComponent<RewardTimePanelProxy>();
    // Runs on each call, but returns at once after the first.
    proxy->Build();
    return *proxy;
}

std::string RewardTimePanelProxy::FormatTime(float seconds) {
    // Written as a negation so that NaN also becomes 0; converting NaN to an integer below would
    // be undefined.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    // Part seconds are cut off, so 59.9 shows "00:59". Minutes do not roll over into hours: 3725 s
    // shows "62:05".
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    return engine::Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

void RewardTimePanelProxy::Build() {
    if (built_) return;
    // Set whatever the lookups find, so a child missing now is not searched for again.
    built_ = true;
    engine::GameObject* panel = &gameObject();
    auto addBtn = [&](const char* child, ADRewardType type) {
        if (btnDic.count(type)) return;
        if (engine::GameObject* go = WindowUtil::FindObject(panel, child, kOwner))
            btnDic[type] = std::make_unique<ADRewardBtnView>(type, *go);
    };
    auto addView = [&](const char* child, ADRewardType type) {
        if (timeDic.count(type)) return;
        if (engine::GameObject* go = WindowUtil::FindObject(panel, child, kOwner))
            timeDic[type] = std::make_unique<ADRewardTimeView>(type, *go);
    };
    addBtn("Extra Worker", ADRewardType::ExtraWorker);
    addBtn("Resource Package", ADRewardType::Resources);
    addBtn("Manager", ADRewardType::Manager);
    addBtn("Carry", ADRewardType::FlyBag);
    // Resources has an offer button but no running display, so GetView returns null for it and its
    // state changes are passed over.
    addView("Worker_Buff", ADRewardType::ExtraWorker);
    addView("Manager_Buff", ADRewardType::Manager);
    addView("Carry_Buff", ADRewardType::FlyBag);
}

void RewardTimePanelProxy::SetData() {
    // Catches up on what changed while nobody listened, and runs even if the messages are already
    // registered. The flag below keeps a repeated call from registering them twice.
    Refresh();
    if (msgOn_) return;
    msgOn_ = true;
    Send::RegisterMsg(SendType::ADRewardShow, BroadcastCallBack(this, &RewardTimePanelProxy::OnADRewardShow));
    Send::RegisterMsg(SendType::ADRewardShowBtn,
                      BroadcastCallBack(this, &RewardTimePanelProxy::OnADRewardShowBtn));
    Send::RegisterMsg(SendType::AdRewardHide, BroadcastCallBack(this, &RewardTimePanelProxy::OnAdRewardHide));
    Send::RegisterMsg(SendType::ADRewardStateChange,
                      BroadcastCallBack(this, &RewardTimePanelProxy::OnADRewardStateChange));
}

void RewardTimePanelProxy::ClearData() {
    if (!msgOn_) return;
    msgOn_ = false;
    // At shutdown the message bus may be gone first, and then there is nothing to unregister from.
    if (!Send::HasInstance()) return;
    // Each call builds a new callback; object and method must match the ones SetData registered.
    Send::UnregisterMsg(SendType::ADRewardShow,
                        BroadcastCallBack(this, &RewardTimePanelProxy::OnADRewardShow));
    Send::UnregisterMsg(SendType::ADRewardShowBtn,
                        BroadcastCallBack(this, &RewardTimePanelProxy::OnADRewardShowBtn));
    Send::UnregisterMsg(SendType::AdRewardHide,
                        BroadcastCallBack(this, &RewardTimePanelProxy::OnAdRewardHide));
    Send::UnregisterMsg(SendType::ADRewardStateChange,
                        BroadcastCallBack(this, &RewardTimePanelProxy::OnADRewardStateChange));
}

void RewardTimePanelProxy::OnDestroy() {
    // Listening stops before the views go, so no message can look for them halfway. Clearing
    // btnDic also takes the click listeners off the buttons.
    ClearData();
    btnDic.clear();
    timeDic.clear();
}

void RewardTimePanelProxy::Step(float dt) {
    for (auto& [type, btn] : btnDic) btn->Step(dt);
    for (auto& [type, view] : timeDic) view->Step(dt);
}

void RewardTimePanelProxy::Refresh() {
    for (auto& [type, btn] : btnDic) btn->Show(Is(btn->info, ADRewardState::Show));
    for (auto& [type, view] : timeDic) view->Refresh();
}

ADRewardBtnView* RewardTimePanelProxy::GetBtn(ADRewardType type) {
    auto it = btnDic.find(type);
    return it == btnDic.end() ? nullptr : it->second.get();
}

ADRewardTimeView* RewardTimePanelProxy::GetView(ADRewardType type) {
    auto it = timeDic.find(type);
    return it == timeDic.end() ? nullptr : it->second.get();
}

void RewardTimePanelProxy::OnADRewardShow(const MsgArgs& args) {
    ADRewardType type;
    // The size check guards the read of the second argument below.
    if (!TypeOf(args, type) || args.Size() < 2) return;
    // Only the end of an offer is handled here; a button appears through OnADRewardShowBtn.
    if (!args.Bool(1))
        if (ADRewardBtnView* b = GetBtn(type)) b->Show(false);
}

void RewardTimePanelProxy::OnADRewardShowBtn(const MsgArgs& args) {
    ADRewardType type;
    if (!TypeOf(args, type)) return;
    // The message alone is not enough: if the offer has left the Show state by now, the button
    // stays as it is.
    if (ADRewardBtnView* b = GetBtn(type); b && Is(b->info, ADRewardState::Show)) b->Show(true);
}

void RewardTimePanelProxy::OnAdRewardHide(const MsgArgs& args) {
    ADRewardType type;
    if (!TypeOf(args, type)) return;
    if (ADRewardBtnView* b = GetBtn(type)) b->Show(false);
}

void RewardTimePanelProxy::OnADRewardStateChange(const MsgArgs& args) {
    ADRewardType type;
    if (!TypeOf(args, type)) return;
    // Touches the boost display only; the offer buttons follow the other three messages.
    if (ADRewardTimeView* v = GetView(type)) v->Refresh();
}
