/*
 * Drives one row of a build list: its lock, its state text, its button and what a tap does. A tap
 * is checked against the queue facts and the lock reason, then ends in a log line, a tip, a slot
 * offer or StartBuild. The text setters remember the last key they showed, so refreshing a row
 * with the same content leaves its texts alone.
 */
#include "windows/BuildItemUIView.h"

#include "engine/core/Log.h"
#include "framework/lang/LangArg.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/window/BaseWindow.h"
#include "model/builditem/IBuildData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsWindow.h"
#include "windows/ZoMsgTipWindow.h"

BuildItemUIView::BuildItemUIView(engine::GameObject* go, BaseWindow* window, std::string windowName)
    : window_(window), windowName_(std::move(windowName)) {
    using WindowUtil::Find;
    const std::string owner = windowName_ + " row";
    ItemGO = go;
    Trans = go ? &go->transform() : nullptr;
    rectTransform = go ? engine::ui::RectTransform::Of(*go) : nullptr;
    imgIcon = Find<engine::ui::Image>(go, "Icon", owner, "image");
    txtState = Find<engine::ui::Text>(go, "build button/state", owner, "text");
    txtTittle = Find<engine::ui::Text>(go, "title", owner, "text");
    btnBuild = Find<engine::ui::Button>(go, "build button", owner, "button");
    shadowBuild = Find<engine::ui::Image>(go, "shadow", owner, "image");
    goNew = WindowUtil::FindObject(go, "NEW", owner);
    goLock = WindowUtil::FindObject(go, "Lock", owner);
    goUpgrade = WindowUtil::FindObject(go, "build button/upgrade", owner);
    goBtnLock = WindowUtil::FindObject(go, "build button/lock", owner);
    txtLock = Find<engine::ui::Text>(go, "Lock/txt", owner, "text");
    // The destructor removes the listener under the same {this, 1} key, because the button may
    // outlive this row.
    if (auto* b = btnBuild.Get()) b->onClick.AddListener([this] { OnBtnBuildClick(); }, {this, 1});
}

BuildItemUIView::~BuildItemUIView() {
    if (auto* b = btnBuild.Get()) b->onClick.RemoveListener({this, 1});
}

void BuildItemUIView::SetLock(bool shown, const std::string& key) {
    WindowUtil::SetActive(goLock.Get(), shown);
    // Hiding keeps `lockKey_`, so showing the same reason again only switches the object back on.
    if (shown && key != lockKey_) {
        lockKey_ = key;
        Util::SetText(txtLock.Get(), key);
    }
}

void BuildItemUIView::SetLockFormat(const std::string& key, int arg) {
    WindowUtil::SetActive(goLock.Get(), true);
    // The argument is part of the remembered key: going from "key|5" to "key|6" rewrites the text
    // although the key is the same.
    std::string shownKey = key + "|" + std::to_string(arg);
    if (shownKey == lockKey_) return;
    lockKey_ = std::move(shownKey);
    Util::SetTextFormat(txtLock.Get(), key, {LangArg(arg)});
}

void BuildItemUIView::SetLockText(const LockReason& why) {
    WindowUtil::SetActive(goLock.Get(), true);
    std::string shownKey = why.key;
    // Each argument is rendered to text through "{0}", so a change in any of them makes a
    // different key and rewrites the label.
    for (const LangArg& a : why.args) shownKey += "|" + FormatLangText("{0}", {a});
    if (shownKey == lockKey_) return;
    lockKey_ = std::move(shownKey);
    Util::SetTextFormat(txtLock.Get(), why.key, why.args);
}

void BuildItemUIView::SetState(const std::string& key) {
    if (key == stateKey_) return;
    stateKey_ = key;
    Util::SetText(txtState.Get(), key);
}

void BuildItemUIView::ShowQueued() {
    if (auto* b = btnBuild.Get()) b->SetInteractable(false);
    // Only the world's current build is worked on; what waits behind it is queued, whatever its state.
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    IBuildData* item = Item();
    // Compares identity, not state: the row counts as under construction only if its item is the
    // very object the world is building. A missing world or item shows as queued.
    bool working = world && item && world->GetBuildData() == item;
    WindowUtil::SetActive(goUpgrade.Get(), working);
    WindowUtil::SetActive(goBtnLock.Get(), false);
    SetState(working ? "Under Construction" : "Queuing");
    SetButtonColor("#457BFF");
}

void BuildItemUIView::ShowOrderable(const std::string& color, bool locked) {
    WindowUtil::SetActive(goUpgrade.Get(), false);
    WindowUtil::SetActive(goBtnLock.Get(), locked);
    if (auto* b = btnBuild.Get()) b->SetInteractable(true);
    // A lock overrides the colour the caller asked for, though the button stays tappable so that a
    // tap can explain the lock.
    SetButtonColor(locked ? kLockedColor : color);
}

void BuildItemUIView::SetButtonColor(const std::string& color) {
    btnColorStr = color;
    curBtnColorStr = color;
    WindowUtil::ApplyButtonColor(
        btnBuild.Get() ? btnBuild->gameObject().GetComponent<engine::ui::Image>() : nullptr,
        shadowBuild.Get(), color);
}

void BuildItemUIView::OnBtnBuildClick() {
    // The order of the tests matters. A queued item and a full queue end the tap first; the lock
    // comes before the slot offer, so the player is not asked to watch a video for something that
    // cannot be built yet.
    QueueFacts q = Facts();
    if (!q.valid) return;
    if (q.queued) {
        engine::Log::Info(windowName_ + ": " + Title() + " is queued already; tap ignored");
        return;
    }
    if (q.busy && q.full) {
        ShowQueueMax();
        return;
    }
    if (LockReason why; Locked(why)) {
        engine::Log::Info(windowName_ + ": " + Title() + " is locked (" + why.key + "); tap shows why");
        ZoMsgTipWindow::ShowTip(why.key, why.args);
        RefreshData();
        return;
    }
    if (q.busy) {
        // Without videos a slot cannot be bought: a full queue is simply full.
        if (q.noSlot && !AdsWindow::IsOffered(ADRewardType::Schedule)) {
            ShowQueueMax();
            return;
        }
        if (q.noSlot) {
            OfferSlot();
            return;
        }
        StartBuild();
        return;
    }
    // Reached only when `busy` is false; the busy path goes to StartBuild without this test and
    // relies on Order to refuse.
    if (!CanOrderNow()) return;
    StartBuild();
}

void BuildItemUIView::StartBuild() {
    if (!Facts().valid) return;
    // A refused order queues nothing, so the row is refreshed to show the current state and the
    // window stays open.
    if (!Order()) {
        engine::Log::Info(windowName_ + ": " + Title() + " cannot be built now; nothing queued");
        RefreshData();
        return;
    }
    OnOrdered();
    // Facts is asked again because the order may have changed the queue: if no slot is left, the
    // window closes. The message goes out last, with the order already in place, and uses no
    // member of this row after the close.
    if (Facts().noSlot && window_) window_->CloseWindow();
    Send::SendMsg(SendType::RefreshMainNew);
}
