/*
 * Connects the settings controls to the two managers that hold the values, SettingsMgr and
 * AccessMgr; the window keeps no copy of a setting. Load reads the control paths, InitCtrl turns
 * them into references, and InitMsg and ClearMsg attach and detach the clicks. Each setting's
 * handler changes the value in its manager and then calls Refresh, which redraws everything from
 * the managers. Refresh also records the screen size, which Update compares each time to notice a
 * resize.
 */
#include "windows/SettingsWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/FieldReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/lang/AccessMgr.h"
#include "framework/lang/LangArg.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/window/WindowMgr.h"
#include "windows/RoomFit.h"
#include "windows/WindowControls.h"

namespace {
template <class T>
void FindIf(BaseWindow& w, engine::Ref<T>& out, const std::string& path) {
    // An empty path leaves the reference unset, so an asset can do without a control.
    if (!path.empty()) out = WindowControls::Find<T>(w, path);
}

void ShowSwitch(const engine::Ref<engine::ui::Image>& onImg, const engine::Ref<engine::ui::Image>& offImg,
                bool on) {
    // Each picture is checked by itself, so a switch may have only one of the two.
    if (auto* img = onImg.Get()) img->gameObject().SetActive(on);
    if (auto* img = offImg.Get()) img->gameObject().SetActive(!on);
}
}  // namespace

void SettingsWindow::Load(engine::FieldReader& f) {
    // Only the paths are kept here, so this has to run before InitCtrl looks the controls up.
    closePath_ = f.String("mBtnClose");
    musicPath_ = f.String("mBtnMusic");
    onPath_ = f.String("mImgMusicOn");
    offPath_ = f.String("mImgMusicOff");
    soundPath_ = f.String("mBtnSound");
    soundOnPath_ = f.String("mImgSoundOn");
    soundOffPath_ = f.String("mImgSoundOff");
    motionPath_ = f.String("mBtnMotion");
    motionOnPath_ = f.String("mImgMotionOn");
    motionOffPath_ = f.String("mImgMotionOff");
    marksPath_ = f.String("mBtnMarks");
    marksOnPath_ = f.String("mImgMarksOn");
    marksOffPath_ = f.String("mImgMarksOff");
    scaleDownPath_ = f.String("mBtnScaleDown");
    scaleUpPath_ = f.String("mBtnScaleUp");
    scaleTextPath_ = f.String("mTxtScale");
    scaleNotePath_ = f.String("mTxtScaleNote");
}

void SettingsWindow::InitCtrl() {
    FindIf(*this, mBtnClose, closePath_);
    FindIf(*this, mBtnMusic, musicPath_);
    FindIf(*this, mImgMusicOn, onPath_);
    FindIf(*this, mImgMusicOff, offPath_);
    FindIf(*this, mBtnSound, soundPath_);
    FindIf(*this, mImgSoundOn, soundOnPath_);
    FindIf(*this, mImgSoundOff, soundOffPath_);
    FindIf(*this, mBtnMotion, motionPath_);
    FindIf(*this, mImgMotionOn, motionOnPath_);
    FindIf(*this, mImgMotionOff, motionOffPath_);
    FindIf(*this, mBtnMarks, marksPath_);
    FindIf(*this, mImgMarksOn, marksOnPath_);
    FindIf(*this, mImgMarksOff, marksOffPath_);
    FindIf(*this, mBtnScaleDown, scaleDownPath_);
    FindIf(*this, mBtnScaleUp, scaleUpPath_);
    FindIf(*this, mTxtScale, scaleTextPath_);
    FindIf(*this, mTxtScaleNote, scaleNotePath_);
    // A missing close button is the only one reported; the window still goes on.
    if (!mBtnClose) engine::Log::Error("SettingsWindow: its asset names no close button (mBtnClose)");
}

void SettingsWindow::OnPreOpen() { Refresh(); }

void SettingsWindow::InitMsg() {
    // Clicks are registered with this window as their owner, the key by which ClearMsg removes
    // them. A button added here must be added to the list there too.
    WindowControls::OnClick(mBtnClose.Get(), this, [this] { CloseWindow(); });
    WindowControls::OnClick(mBtnMusic.Get(), this, [this] { OnMusic(); });
    WindowControls::OnClick(mBtnSound.Get(), this, [this] { OnSound(); });
    WindowControls::OnClick(mBtnMotion.Get(), this, [this] { OnMotion(); });
    WindowControls::OnClick(mBtnMarks.Get(), this, [this] { OnMarks(); });
    WindowControls::OnClick(mBtnScaleDown.Get(), this, [this] { OnScale(-1); });
    WindowControls::OnClick(mBtnScaleUp.Get(), this, [this] { OnScale(1); });
}

void SettingsWindow::ClearMsg() {
    for (engine::ui::Button* b : {mBtnClose.Get(), mBtnMusic.Get(), mBtnSound.Get(), mBtnMotion.Get(),
                                  mBtnMarks.Get(), mBtnScaleDown.Get(), mBtnScaleUp.Get()})
        WindowControls::ClearClicks(b, this);
}

void SettingsWindow::Refresh() {
    if (mBtnMusic) ShowSwitch(mImgMusicOn, mImgMusicOff, SettingsMgr::Instance().OpenMusic());
    if (mBtnSound) ShowSwitch(mImgSoundOn, mImgSoundOff, SettingsMgr::Instance().OpenSound());
    const AccessMgr& access = AccessMgr::Instance();
    if (mBtnMotion) ShowSwitch(mImgMotionOn, mImgMotionOff, access.ReducedMotion());
    if (mBtnMarks) ShowSwitch(mImgMarksOn, mImgMarksOff, access.ColourMarks());
    const int scale = access.UiScale();
    if (auto* t = mTxtScale.Get()) t->SetText(std::to_string(scale) + "%");
    // At either end of the range the button that would step past it is disabled.
    if (auto* b = mBtnScaleDown.Get()) b->SetInteractable(scale > AccessMgr::kMinScale);
    if (auto* b = mBtnScaleUp.Get()) b->SetInteractable(scale < AccessMgr::kMaxScale);
    // Stored on every refresh, so one change of screen size makes Update refresh once and not on
    // every frame.
    shownFor_[0] = engine::Screen::width();
    shownFor_[1] = engine::Screen::height();
    if (auto* note = mTxtScaleNote.Get()) {
        const int here = ScaleOnThisScreen();
        // With 150 chosen and 120 possible the note appears and names 120; when the two are equal
        // it is hidden.
        note->gameObject().SetActive(here < scale);
        if (here < scale) Util::SetTextFormat(note, "This screen allows {0}% at most", {LangArg(here)});
    }
}

void SettingsWindow::Update() {
    // A window resized or turned while the settings are open.
    if (hasOpen && (engine::Screen::width() != shownFor_[0] || engine::Screen::height() != shownFor_[1]))
        Refresh();
}

int SettingsWindow::ScaleOnThisScreen() const {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Climbs from this window to the root canvas that has a scaler; nested canvases are passed
    // over, since only the root's scaler is asked.
    for (const engine::Transform* t = &transform(); t; t = t->parent()) {
        auto* c = t->gameObject().GetComponent<engine::ui::Canvas>();
        auto* scaler =
            c && c->isRootCanvas() ? t->gameObject().GetComponent<engine::ui::CanvasScaler>() : nullptr;
        if (!scaler) continue;
        const float base = scaler->BaseScale(w, h), scale = scaler->ComputeScale(w, h);
        // Both values are divisors below, so without this check a zero would spoil the result.
        // Leaving the loop falls back to the chosen scale.
        if (base <= 0 || scale <= 0) break;
        // The main screen keeps the room its edges need and may be drawn smaller still.
        float room = 1.0f;
        // h / scale is the screen height in canvas units. The smallest scale among the main
        // window's RoomFit parts counts; without a main window, room stays 1.
        if (BaseWindow* main = WindowMgr::Instance().GetWindow("MainWindow"))
            for (auto* fit : main->gameObject().GetComponentsInChildren<RoomFit>(true))
                room = std::min(room, fit->ScaleFor(h / scale));
        // With base 2, scale 1.6 and h 832 the canvas is 520 units high; a RoomFit of 650 gives
        // room 0.8, so the result is 100 * 1.6 * 0.8 / 2 = 64. The 0.01 keeps a float result such
        // as 109.9999 from being cut to 109.
        return static_cast<int>(std::floor(100.0f * scale * room / base + 0.01f));
    }
    // Returning the chosen scale makes Refresh hide the note, as nothing is known to limit it.
    return AccessMgr::Instance().UiScale();
}
void SettingsWindow::OnMusic() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(!settings.OpenMusic());
    Refresh();
    // Sent after the setting is stored, so that a listener reading SettingsMgr finds the new
    // value.
    Send::SendMsg(SendType::SoundChange);
}

void SettingsWindow::OnSound() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenSound(!settings.OpenSound());
    Refresh();
    Send::SendMsg(SendType::SoundChange);
}

void SettingsWindow::OnMotion() {
    AccessMgr& access = AccessMgr::Instance();
    access.SetReducedMotion(!access.ReducedMotion());
    Refresh();
}

void SettingsWindow::OnMarks() {
    AccessMgr& access = AccessMgr::Instance();
    access.SetColourMarks(!access.ColourMarks());
    Refresh();
}

void SettingsWindow::OnScale(int direction) {
    AccessMgr& access = AccessMgr::Instance();
    // The new value is not kept here: Refresh reads it back from AccessMgr, then updates the
    // figure, both buttons and the note.
    access.SetUiScale(access.UiScale() + direction * AccessMgr::kScaleStep);
    Refresh();
}
