/*
 * Fills the developer panel with shortcuts that act directly on the current factory, the ad
 * offers, the main window and the save, and counts the taps that open it. InitCtrl makes the
 * entries from one template button, while InitMsg and ClearMsg attach and detach the close button.
 * ClickToOpen works while the panel is closed, so it keeps the tap clock going itself.
 */
#include "windows/CheatingWindow.h"

#include "ads/ADRewardMgr.h"
#include "engine/core/FrameTime.h"
#include "framework/save/LocalSave.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/CheatingViewMgr.h"
#include "windows/MainWindow.h"
#include "windows/WindowControls.h"

namespace {

// Logs the missing factory once per click and returns null; the entries then do nothing.
FactoryInfo* World() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    if (!w) engine::Log::Error("CheatingWindow: there is no current world");
    return w;
}

void AdToMax(ADRewardType type) { ADRewardMgr::Instance().ToMaxTime(type); }

}  // namespace

void CheatingWindow::InitCtrl() {
    btnClose = WindowControls::Find<engine::ui::Button>(*this, "Root/Button");
    btnCheating = WindowControls::Find<engine::ui::Button>(*this, "Root/Cheating/Button");
    CheatingViewMgr& mgr = CheatingViewMgr::Instance();
    // Init must come before the first AddData, since it supplies the template and the parent for
    // the entries. Without a template button no entries are added.
    mgr.Init(btnCheating ? &btnCheating->gameObject() : nullptr);
    if (!btnCheating) return;
    // The entries capture nothing and look up their target when clicked, so they still work after
    // the current factory has changed.
    mgr.AddData("解锁新建筑", [] {
        if (FactoryInfo* w = World(); w && w->buildingInfo) w->buildingInfo->UnLockFirst();
    });
    mgr.AddData("解锁全部建筑", [] {
        if (FactoryInfo* w = World(); w && w->buildingInfo) w->buildingInfo->UnLockAll();
    });
    mgr.AddData("解锁新设施", [] {
        if (FactoryInfo* w = World(); w && w->facilityInfo) w->facilityInfo->UnLockFirst();
    });
    mgr.AddData("广告管理员", [] { AdToMax(ADRewardType::Manager); });
    mgr.AddData("广告工人", [] { AdToMax(ADRewardType::ExtraWorker); });
    mgr.AddData("广告资源", [] { AdToMax(ADRewardType::Resources); });
    mgr.AddData("广告车子", [] { AdToMax(ADRewardType::FlyBag); });
    mgr.AddData("废弃卫星", [] {
        if (MainWindow* m = MainWindow::Instance())
            m->GoldItemToMaxToMax();
        else
            engine::Log::Info("CheatingWindow: no main window to bring the satellite forward on");
    });
    mgr.AddData("DeleteKeys", [] { LocalSave::DeleteAll(); });
    // The template has no action of its own, so it is hidden once the real entries stand beside
    // it.
    btnCheating->gameObject().SetActive(false);
}

void CheatingWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] { CloseWindow(); });
}

void CheatingWindow::ClearMsg() { WindowControls::ClearClicks(btnClose.Get(), this); }

void CheatingWindow::OnUpdate(float dt) {
    // The clock stands still while no tap is counted, so curTime measures from the first tap of a
    // run.
    if (ClickCount <= 0) return;
    curTime += dt;
    if (curTime >= refreshTime) {
        ClickCount = 0;
        curTime = 0.0f;
    }
}

void CheatingWindow::ClickToOpen() {
    if (!developerFlag) return;
    // The panel is hidden between taps and runs no frames, so the counter's clock catches up here.
    double now = engine::FrameTime::UnscaledTime();
    // Taps at 0.0, 0.3, 0.6 and 0.9 seconds give a count of 4. A fifth at 1.1 brings curTime past
    // refreshTime, clears the count and becomes tap 1 of a new run. The first tap skips this step
    // because lastTapTime_ still belongs to an earlier run.
    if (ClickCount > 0) OnUpdate(static_cast<float>(now - lastTapTime_));
    lastTapTime_ = now;
    if (++ClickCount < kTapsToOpen) return;
    // Cleared before opening, so that the next opening takes the full number of taps again.
    ClickCount = 0;
    curTime = 0.0f;
    WindowMgr::Instance().OpenWindow<CheatingWindow>();
}
