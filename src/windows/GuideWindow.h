#pragma once
// GuideWindow: one guide hint at a time (a typed talk bubble, or a plain hint with OK); each hint runs
// its callback when it closes.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/window/BaseWindowWrapper.h"
#include "windows/GuideHintView.h"

enum class GuideHintType : int32_t { Talk = 0, TalkEnd = 1, Func = 2 };

class GuideWindow : public BaseWindowWrapper<GuideWindow> {
public:
    std::string TypeName() const override { return "GuideWindow"; }

    std::map<GuideHintType, std::unique_ptr<GuideHintView>> DicGuide;

    void InitCtrl() override;
    void ShowGuide(GuideHintType guideHintType, const std::string& strDesc, const std::string& strTitle = {},
                   const std::string& strEnd = {}, std::function<void()> closeCallBack = {});
    void HideGuide(GuideHintType guideHintType);

protected:
    void Update() override;
};
