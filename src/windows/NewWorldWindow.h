#pragma once
// NewWorldWindow: asks whether to travel on once every building of the world stands. Go covers the
// screen with the world mask, moves to the next world behind it and uncovers it again. Save time-lapse
// writes the world's recording as a video, with its progress on the button and where it went below.

#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/window/BaseWindowWrapper.h"

class NewWorldWindow : public BaseWindowWrapper<NewWorldWindow> {
public:
    std::string TypeName() const override { return "NewWorldWindow"; }

    engine::Ref<engine::ui::Button> btnClose;         // "BG/Top/btnClose"
    engine::Ref<engine::ui::Button> btnGo;            // "BG/button"
    engine::Ref<engine::ui::Button> btnTimelapse;     // "BG/btnTimelapse"
    engine::Ref<engine::ui::Image> imgTimelapseFill;  // "BG/btnTimelapse/Fill"
    engine::Ref<engine::ui::Text> txtTimelapse;       // "BG/btnTimelapse/Text"
    engine::Ref<engine::ui::Text> txtTimelapseState;  // "BG/txtTimelapse"

    static constexpr const char* kSaveText = "Save time-lapse";
    static constexpr const char* kSavingText = "Saving time-lapse…";
    static constexpr const char* kSavedText = "Time-lapse saved to {0}";

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnGo();
    void OnSaveTimelapse();
    void OnPreOpen() override;
    void Update() override;

private:
    void ShowTimelapse();
    std::string refusal_;  // the reason key of the last refused Save, shown until the next tap
    int shownPhase_ = -1;
    std::optional<float> goX_;  // where the layout puts "Go" beside the time-lapse button
};
