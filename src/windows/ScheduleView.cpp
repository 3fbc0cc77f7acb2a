/*
 * Drives one queue slot from two inputs: the queued item, which decides whether the icon shows,
 * and the queue timer, which decides whether the slot is open. The subclasses' SetData stores
 * both, sets the icon and then calls Show and Refresh. Refresh can be called repeatedly as the
 * timer runs, since the last text is remembered and set again only when it differs. A tap on the
 * add button opens the video window, whose callback reaches the subclass's SuccessAD to extend the
 * matching queue.
 */
#include "windows/ScheduleView.h"

#include <cmath>

#include "engine/core/Format.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/schedule/ScheduleQueueInfo.h"
#include "windows/AdsWindow.h"
#include "windows/WindowUtil.h"

namespace {
constexpr const char* kOwner = "ScheduleView";
}

ScheduleView::ScheduleView(int32_t id, engine::Transform* layout, engine::Transform* out) : ID(id) {
    using WindowUtil::Find;
    // Either half may be null; its references then stay empty, which the later code has to allow
    // for.
    if (layout) {
        go = &layout->gameObject();
        imgBG = Find<engine::ui::Image>(&layout->gameObject(), "standby", kOwner, "image");
        imgIcon = Find<engine::ui::Image>(&layout->gameObject(), "imgIcon", kOwner, "image");
    }
    if (out) {
        engine::GameObject* o = &out->gameObject();
        bgGo = o;
        transLock = WindowUtil::FindObject(o, "standby/Lock", kOwner);
        transAdd = WindowUtil::FindObject(o, "standby/Add", kOwner);
        btnAdd = Find<engine::ui::Button>(o, "standby/button", kOwner, "button");
        txtContinued = Find<engine::ui::Text>(o, "standby/continued", kOwner, "text");
    }
}

std::string ScheduleView::FormatLeft(float timeLeft) {
    // Written as a negation so that NaN, as well as a negative time, becomes 0. 125.7 seconds
    // gives 02:05, and 3725 gives 62:05, as minutes do not roll over into hours.
    if (!(timeLeft > 0.0f)) timeLeft = 0.0f;
    auto minutes = static_cast<int64_t>(std::floor(timeLeft / 60.0f));
    auto seconds = static_cast<int64_t>(std::floor(std::fmod(timeLeft, 60.0f)));
    return engine::Format("{0:00}:{1:00}", minutes, seconds);
}

void ScheduleView::Refresh() {
    bool timed = scheduleQueueInfo != nullptr;
    bool running = timed && scheduleQueueInfo->TimeLeft > 0.0f;
    // Without a timer only slot 0 is open, for good. With one, any slot is open just while time is
    // left, so slot 0 with a timer at 0 counts as locked.
    bool open = running || (!timed && ID == 0);
    WindowUtil::SetActive(transLock.Get(), !open);
    WindowUtil::SetActive(transAdd.Get(), open);
    // A slot is bought with a video: without videos there is nothing to tap.
    WindowUtil::SetActive(btnAdd.Get(), !open && AdsWindow::IsOffered(ADRewardType::Schedule));
    WindowUtil::SetActive(txtContinued.Get(), open);
    if (!open) return;
    if (running) {
        std::string t = FormatLeft(scheduleQueueInfo->TimeLeft);
        // Called every frame while the slot runs: the text changes once a second.
        if (auto* txt = txtContinued.Get(); txt && t != shownText_) {
            shownText_ = t;
            txt->SetText(t);
        }
    } else if (shownText_ != "Permanent") {
        shownText_ = "Permanent";
        Util::SetText(txtContinued.Get(), "Permanent");
    }
}

void ScheduleView::Show(bool on) {
    // shown_ starts at -1, which equals neither 0 nor 1, so the first call always sets the images.
    if (shown_ == static_cast<int>(on)) return;
    shown_ = on;
    WindowUtil::SetActive(imgBG.Get(), on);
    WindowUtil::SetActive(imgIcon.Get(), on);
}

void ScheduleView::SetIcon(const std::string& sprite, const std::string& atlas) {
    Util::SetSprite(imgIcon.Get(), sprite, atlas, false);
}

void ScheduleView::OnBtnAddClick() {
    // The callback keeps a plain pointer to this slot, so the slot must still exist when it runs.
    AdsWindow::OpenWindow(ADRewardType::Schedule, [this] { SuccessAD(); });
}

void BuildingScheduleView::SetData(BuildingItemData* data, ScheduleQueueInfo* info) {
    curData = data;
    scheduleQueueInfo = info;
    // Without an item the old sprite stays set, but Show(false) hides it.
    if (data)
        SetIcon(data->GetIconName(), engine::Format("UI/SS_w{0}", FactoryMgr::Instance().CurFactoryID()));
    Show(data != nullptr);
    Refresh();
}

void BuildingScheduleView::SuccessAD() {
    if (FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo; w && w->buildingInfo)
        w->buildingInfo->AddScheduleQueue();
    // The slot does not redraw itself here; the message is sent for that, even when there was no
    // queue to extend.
    Send::SendMsg(SendType::RefreshScheduleUIView);
}

void FacilityScheduleView::SetData(FacilityData* data, ScheduleQueueInfo* info) {
    curData = data;
    scheduleQueueInfo = info;
    // Facility icons share one atlas, whereas building icons come from an atlas chosen by the
    // world's ID.
    if (data) SetIcon(data->GetIconName(), "UI/Machine");
    Show(data != nullptr);
    Refresh();
}

void FacilityScheduleView::SuccessAD() {
    if (FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo; w && w->facilityInfo)
        w->facilityInfo->AddScheduleQueue();
    Send::SendMsg(SendType::RefreshScheduleUIView);
}
