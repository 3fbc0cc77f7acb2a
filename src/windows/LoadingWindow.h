#pragma once
// LoadingWindow: the loading screen. Shows the start-up progress as a filled bar and a percentage with
// one decimal ("45.6%"), from the LoadingProgress messages of the start-up steps.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/msg/MsgArgs.h"
#include "framework/window/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    std::string TypeName() const override { return "LoadingWindow"; }

    engine::Ref<engine::ui::Text> txtNum;    // "Root/fillBg/Num"
    engine::Ref<engine::ui::Image> imgIcon;  // "Root/fillBg/fill", filled
    bool complete = false;

    void InitCtrl() override;
    void OnPreOpen() override;
    // Shows min(p, 1) as fill amount and percentage.
    void ShowProgress(float p);
    void OnLoadingProgress(const MsgArgs& args);

protected:
    void OnDestroy() override;
};
