/*
 * Wires the three buttons and keeps the time-lapse controls in step with TimelapseSaving.
 * ShowTimelapse does all the drawing: it runs before opening, after a tap on save and on each
 * Update while the window is open. Visibility, position and the bar are set on each run, but texts
 * only when the key in shownPhase_ changes; setting it to -1 forces them to be written again.
 */
#include "windows/NewWorldWindow.h"

#include "engine/ui/RectTransform.h"
#include "framework/lang/LangArg.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "windows/TimelapseSaving.h"
#include "windows/WindowControls.h"
#include "windows/WorldMaskWindow.h"

void NewWorldWindow::InitCtrl() {
    btnClose = WindowControls::Find<engine::ui::Button>(*this, "BG/Top/btnClose");
    btnGo = WindowControls::Find<engine::ui::Button>(*this, "BG/button");
    btnTimelapse = WindowControls::Find<engine::ui::Button>(*this, "BG/btnTimelapse");
    imgTimelapseFill = WindowControls::Find<engine::ui::Image>(*this, "BG/btnTimelapse/Fill");
    txtTimelapse = WindowControls::Find<engine::ui::Text>(*this, "BG/btnTimelapse/Text");
    txtTimelapseState = WindowControls::Find<engine::ui::Text>(*this, "BG/txtTimelapse");
}

void NewWorldWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] { CloseWindow(); });
    WindowControls::OnClick(btnGo.Get(), this, [this] { OnGo(); });
    WindowControls::OnClick(btnTimelapse.Get(), this, [this] { OnSaveTimelapse(); });
}

// Takes the clicks off with the same owner, this, that InitMsg put them on with.
void NewWorldWindow::ClearMsg() {
    WindowControls::ClearClicks(btnClose.Get(), this);
    WindowControls::ClearClicks(btnGo.Get(), this);
    WindowControls::ClearClicks(btnTimelapse.Get(), this);
}

void NewWorldWindow::OnPreOpen() {
    // A refusal from an earlier visit must not greet the player on reopening.
    refusal_.clear();
    shownPhase_ = -1;
    ShowTimelapse();
}

void NewWorldWindow::Update() {
    if (hasOpen) ShowTimelapse();
}

void NewWorldWindow::OnSaveTimelapse() {
    refusal_ = TimelapseSaving::Get().Save();
    // The key records only whether there is a refusal, not which one. Without this reset, a second
    // refusal for another reason would leave the first text standing.
    shownPhase_ = -1;
    ShowTimelapse();
}

void NewWorldWindow::ShowTimelapse() {
    using Phase = TimelapseSaveState::Phase;
    // One copy serves the whole run, so the button, bar and texts agree with each other.
    const TimelapseSaveState state = TimelapseSaving::Get().State();
    const bool offered = state.phase != Phase::Hidden;
    if (btnTimelapse) btnTimelapse->gameObject().SetActive(offered);
    // Alone, "Go" sits in the middle; beside "Save time-lapse", on the right as laid out.
    if (auto* rt = btnGo ? engine::ui::RectTransform::Of(btnGo->gameObject()) : nullptr) {
        // Read once, before this method first moves the button. Read later, it could be the
        // centred 0: with a layout position of 160, hiding moves "Go" to 0 and offering again
        // brings it back to 160.
        if (!goX_) goX_ = rt->anchoredPosition().x;
        rt->SetAnchoredPosition(engine::Vec2(offered ? *goX_ : 0.0f, rt->anchoredPosition().y));
    }
    if (imgTimelapseFill)
        imgTimelapseFill->SetFillAmount(state.phase == Phase::Saving ? state.progress : 0.0f);
    // Texts change only with the phase: the progress moves the bar, not the words.
    const int phase = static_cast<int>(state.phase) * 2 + (refusal_.empty() ? 0 : 1);
    // The key is twice the phase plus one for a refusal: phase 3 gives 6, or 7 when refused.
    if (phase == shownPhase_) return;
    shownPhase_ = phase;
    // No second save can be tapped while one is running.
    if (btnTimelapse) btnTimelapse->SetInteractable(state.phase != Phase::Saving);
    Util::SetText(txtTimelapse.Get(), state.phase == Phase::Saving ? kSavingText : kSaveText);
    // Below, a refusal outranks the phase, so its reason shows even if an earlier save has
    // finished.
    if (!txtTimelapseState) return;
    if (!refusal_.empty())
        Util::SetText(txtTimelapseState.Get(), refusal_);
    else if (state.phase == Phase::Saved)
        Util::SetTextFormat(txtTimelapseState.Get(), kSavedText, {LangArg(state.file)});
    else if (state.phase == Phase::Failed)
        Util::SetText(txtTimelapseState.Get(), state.reasonKey);
    else
        Util::SetText(txtTimelapseState.Get(), "");
}

void NewWorldWindow::OnGo() {
    // The callback captures nothing of this window, so it can still run after the window has
    // closed.
    WorldMaskWindow::OpenWindow([] { Send::SendMsg(SendType::NextWorld); });
    // The question is answered; a second tap must not start a second journey. The mask covers the
    // screen before anything changes behind it.
    CloseWindow();
}
