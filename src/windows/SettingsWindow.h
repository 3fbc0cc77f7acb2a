#pragma once
// SettingsWindow: the music switch. Its controls are named in the window asset.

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

    void Load(engine::FieldReader& fields) override;
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // The on / off pictures follow the music setting.
    void Refresh();
    void OnMusic();

private:
    std::string closePath_, musicPath_, onPath_, offPath_;
};
