/*
 * Asks for a rating and keeps a saved flag that the question was put. InitCtrl reads the flag,
 * OnPreOpen sets it through SetIsShow, and both buttons end in CloseThis.
 */
#include "windows/RateWindow.h"

#include "framework/save/LocalSave.h"
#include "windows/WindowControls.h"

// Field and save are written together, so IsShow agrees with what InitCtrl reads next time.
void RateWindow::SetIsShow(bool value) {
    m_IsShow = value;
    LocalSave::SetBool(ISSHOW, value);
}

void RateWindow::OpenThis() { WindowMgr::Instance().OpenWindow<RateWindow>(); }

void RateWindow::InitCtrl() {
    btnYes = WindowControls::Find<engine::ui::Button>(*this, "Root/Manager/btnYes");
    btnNo = WindowControls::Find<engine::ui::Button>(*this, "Root/Manager/btnNo");
    ISSHOW = ISSHOW_;
    m_IsShow = LocalSave::GetBool(ISSHOW, false);
}

void RateWindow::OnPreOpen() {
    // Set on opening, not on an answer: closing with No counts as shown too.
    SetIsShow(true);
    engine::Log::Info(std::string("RateWindow IsShow ") + (IsShow() ? "true" : "false"));
}

void RateWindow::InitMsg() {
    WindowControls::OnClick(btnYes.Get(), this, [this] {
        // There is no store page to rate on in this build; the answer only closes the question.
        engine::Log::Info("RateWindow: the player would rate the game");
        CloseThis();
    });
    WindowControls::OnClick(btnNo.Get(), this, [this] { CloseThis(); });
}

void RateWindow::ClearMsg() {
    WindowControls::ClearClicks(btnYes.Get(), this);
    WindowControls::ClearClicks(btnNo.Get(), this);
}
