#include "windows/NewWorldWindow.h"

#include "framework/msg/Send.h"
#include "windows/WindowControls.h"
#include "windows/WorldMaskWindow.h"

void NewWorldWindow::InitCtrl() {
    btnClose = WindowControls::Find<engine::ui::Button>(*this, "BG/Top/btnClose");
    btnGo = WindowControls::Find<engine::ui::Button>(*this, "BG/button");
}

void NewWorldWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] { CloseWindow(); });
    WindowControls::OnClick(btnGo.Get(), this, [this] { OnGo(); });
}

void NewWorldWindow::ClearMsg() {
    WindowControls::ClearClicks(btnClose.Get(), this);
    WindowControls::ClearClicks(btnGo.Get(), this);
}

void NewWorldWindow::OnGo() {
    WorldMaskWindow::OpenWindow([] { Send::SendMsg(SendType::NextWorld); });
    // The question is answered; a second tap must not start a second journey. The mask covers the
    // screen before anything changes behind it.
    CloseWindow();
}
