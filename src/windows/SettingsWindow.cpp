#include "windows/SettingsWindow.h"

#include "engine/scene/FieldReader.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/msg/Send.h"
#include "windows/WindowControls.h"

void SettingsWindow::Load(engine::FieldReader& f) {
    closePath_ = f.String("mBtnClose");
    musicPath_ = f.String("mBtnMusic");
    onPath_ = f.String("mImgMusicOn");
    offPath_ = f.String("mImgMusicOff");
    soundPath_ = f.String("mBtnSound");
    soundOnPath_ = f.String("mImgSoundOn");
    soundOffPath_ = f.String("mImgSoundOff");
}

void SettingsWindow::InitCtrl() {
    using WindowControls::Find;
    if (!closePath_.empty()) mBtnClose = Find<engine::ui::Button>(*this, closePath_);
    if (!musicPath_.empty()) mBtnMusic = Find<engine::ui::Button>(*this, musicPath_);
    if (!onPath_.empty()) mImgMusicOn = Find<engine::ui::Image>(*this, onPath_);
    if (!offPath_.empty()) mImgMusicOff = Find<engine::ui::Image>(*this, offPath_);
    if (!soundPath_.empty()) mBtnSound = Find<engine::ui::Button>(*this, soundPath_);
    if (!soundOnPath_.empty()) mImgSoundOn = Find<engine::ui::Image>(*this, soundOnPath_);
    if (!soundOffPath_.empty()) mImgSoundOff = Find<engine::ui::Image>(*this, soundOffPath_);
    if (!mBtnClose) engine::Log::Error("SettingsWindow: its asset names no close button (mBtnClose)");
}

void SettingsWindow::OnPreOpen() { Refresh(); }

void SettingsWindow::InitMsg() {
    WindowControls::OnClick(mBtnClose.Get(), this, [this] { CloseWindow(); });
    WindowControls::OnClick(mBtnMusic.Get(), this, [this] { OnMusic(); });
    WindowControls::OnClick(mBtnSound.Get(), this, [this] { OnSound(); });
}

void SettingsWindow::ClearMsg() {
    WindowControls::ClearClicks(mBtnClose.Get(), this);
    WindowControls::ClearClicks(mBtnMusic.Get(), this);
    WindowControls::ClearClicks(mBtnSound.Get(), this);
}

void SettingsWindow::Refresh() {
    if (mBtnMusic) {
        bool on = SettingsMgr::Instance().OpenMusic();
        if (auto* img = mImgMusicOn.Get()) img->gameObject().SetActive(on);
        if (auto* img = mImgMusicOff.Get()) img->gameObject().SetActive(!on);
    }
    if (mBtnSound) {
        bool on = SettingsMgr::Instance().OpenSound();
        if (auto* img = mImgSoundOn.Get()) img->gameObject().SetActive(on);
        if (auto* img = mImgSoundOff.Get()) img->gameObject().SetActive(!on);
    }
}

void SettingsWindow::OnMusic() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(!settings.OpenMusic());
    Refresh();
    Send::SendMsg(SendType::SoundChange);
}

void SettingsWindow::OnSound() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenSound(!settings.OpenSound());
    Refresh();
    Send::SendMsg(SendType::SoundChange);
}
