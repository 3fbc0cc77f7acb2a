#pragma once
// SettingsWindow: the music and sound-effect switches. Its controls are named in the window asset.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/window/BaseWindowWrapper.h"

class SettingsWindow : public BaseWindowWrapper<SettingsWindow> {
public:
    std::string TypeName() const override { return "SettingsWindow"; }

    engine::Ref<engine::ui::Button> mBtnClose;
    engine::Ref<engine::ui::Button> mBtnMusic;
    engine::Ref<engine::ui::Image> mImgMusicOn;
    engine::Ref<engine::ui::Image> mImgMusicOff;
    engine::Ref<engine::ui::Button> mBtnSound;
    engine::Ref<engine::ui::Image> mImgSoundOn;
    engine::Ref<engine::ui::Image> mImgSoundOff;

    void Load(engine::FieldReader& fields) override;
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // The on / off pictures follow the music and sound settings.
    void Refresh();
    void OnMusic();
    void OnSound();

private:
    std::string closePath_, musicPath_, onPath_, offPath_, soundPath_, soundOnPath_, soundOffPath_;
};
