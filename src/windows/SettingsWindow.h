#pragma once
// SettingsWindow: the music and sound-effect switches and the accessibility settings (reduced motion,
// colour-blind-safe material marks, interface scale). Its controls are named in the window asset.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
    engine::Ref<engine::ui::Button> mBtnMotion;
    engine::Ref<engine::ui::Image> mImgMotionOn;
    engine::Ref<engine::ui::Image> mImgMotionOff;
    engine::Ref<engine::ui::Button> mBtnMarks;
    engine::Ref<engine::ui::Image> mImgMarksOn;
    engine::Ref<engine::ui::Image> mImgMarksOff;
    engine::Ref<engine::ui::Button> mBtnScaleDown;
    engine::Ref<engine::ui::Button> mBtnScaleUp;
    engine::Ref<engine::ui::Text> mTxtScale;
    // Shown when this screen holds the interface at less than the chosen scale, with the figure it allows.
    engine::Ref<engine::ui::Text> mTxtScaleNote;

    void Load(engine::FieldReader& fields) override;
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    // The switches' pictures and the scale's figure follow the settings.
    void Refresh();
    void OnMusic();
    void OnSound();
    void OnMotion();
    void OnMarks();
    // One step (+1 or -1) of the interface scale.
    void OnScale(int direction);
    // The interface scale in percent that this screen gives the windows (the chosen one or, where the
    // windows would not fit at it, less).
    int ScaleOnThisScreen() const;

private:
    std::string closePath_, musicPath_, onPath_, offPath_, soundPath_, soundOnPath_, soundOffPath_;
    std::string motionPath_, motionOnPath_, motionOffPath_, marksPath_, marksOnPath_, marksOffPath_;
    std::string scaleDownPath_, scaleUpPath_, scaleTextPath_, scaleNotePath_;
    int shownFor_[2] = {0, 0};  // the screen the note was worked out for
};
