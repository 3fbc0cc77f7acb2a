/*
 * Holds back an action until the player closes the window; if there is no window, the action runs
 * at once.
 */
#include "windows/RevealWindow.h"

#include <utility>

#include "windows/WindowControls.h"

void RevealWindow::OpenThis(std::function<void()> action) {
    RevealWindow* w = Instance();
    if (!w) {
        // The worker must still walk out, window or not.
        if (action) action();
        return;
    }
    w->action = std::move(action);
    WindowMgr::Instance().OpenWindow<RevealWindow>();
}

void RevealWindow::InitCtrl() { btnClose = WindowControls::Find<engine::ui::Button>(*this, "Root/btnClose"); }

void RevealWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] {
        CloseWindow();
        // Emptied before it runs, so a second click finds nothing, and an action that calls
        // OpenThis again keeps the new one it stored.
        if (auto run = std::exchange(action, nullptr)) run();
    });
}

void RevealWindow::ClearMsg() { WindowControls::ClearClicks(btnClose.Get(), this); }
