/*
 * Shows one message at a time in a single window and closes it on a timer. ShowNotice fills and
 * opens the window, Update counts frame time up to closeTime, and DelayClose then waits and
 * closes. While coDelay runs, counting stops and taps do nothing; OnOpen stops it so a new message
 * is not cut short.
 */
#include "windows/ZoMsgTipWindow.h"

#include "engine/core/FrameTime.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/lang/UtilUi.h"
#include "windows/WindowControls.h"

void ZoMsgTipWindow::ShowTip(const std::string& key, const std::vector<LangArg>& args) {
    ShowNotice(key, args, 1.5f);
}

void ZoMsgTipWindow::ShowNotice(const std::string& key, const std::vector<LangArg>& args, float seconds) {
    engine::Log::Info("Tip: " + key);  // so that a player's report can be traced
    ZoMsgTipWindow* w = Instance();
    if (!w) {
        engine::Log::Error("ZoMsgTipWindow is missing; the tip \"" + key + "\" is not shown");
        return;
    }
    WindowControls::CheckTextKey(key);
    if (auto* t = w->txtTitle.Get()) Util::SetTextFormat(t, key, args);
    w->closeTime = seconds;
    // Restarts the count for a tip that is already on screen.
    w->curTime = 0.0f;
    WindowMgr::Instance().OpenWindow<ZoMsgTipWindow>();
}

void ZoMsgTipWindow::InitCtrl() {
    txtTitle = WindowControls::Find<engine::ui::Text>(*this, "Root/imgBG/txtTitle");
    btnClose = WindowControls::Find<engine::ui::Button>(*this, "Root/btnClose");
}

void ZoMsgTipWindow::OnPreOpen() { curTime = 0.0f; }

void ZoMsgTipWindow::OnOpen() {
    if (CloseRunning()) engine::RoutineScheduler::Stop(coDelay);
    coDelay = {};
}

void ZoMsgTipWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] {
        // Filling the count makes the next Update start the close, along the same path as a
        // timeout.
        if (!CloseRunning()) curTime = closeTime;
    });
}

void ZoMsgTipWindow::ClearMsg() { WindowControls::ClearClicks(btnClose.Get(), this); }

bool ZoMsgTipWindow::CloseRunning() const { return engine::RoutineScheduler::IsRunning(coDelay); }

void ZoMsgTipWindow::Update() {
    if (CloseRunning() || !hasOpen) return;
    curTime += engine::FrameTime::Delta();
    if (curTime >= closeTime) {
        curTime = 0.0f;
        coDelay = StartCoroutine(DelayClose(), "DelayClose");
    }
}

engine::Routine ZoMsgTipWindow::DelayClose() {
    co_await engine::Wait(0.5f);
    // Cleared first, so that an OnOpen set off by closing does not stop the routine it runs in.
    coDelay = {};
    CloseWindow();
}
