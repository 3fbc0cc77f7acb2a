#pragma once
// ZoMsgTipWindow: a short message ("Queue Max") that closes by itself: 1.5 s on screen, then half a
// second more; a tap on it starts the close at once.

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/lang/LangArg.h"
#include "framework/window/BaseWindowWrapper.h"

class ZoMsgTipWindow : public BaseWindowWrapper<ZoMsgTipWindow> {
public:
    std::string TypeName() const override { return "ZoMsgTipWindow"; }

    engine::Ref<engine::ui::Text> txtTitle;    // "Root/imgBG/txtTitle"
    engine::Ref<engine::ui::Button> btnClose;  // "Root/btnClose"
    float curTime = 0.0f;
    float closeTime = 1.5f;
    engine::RoutineHandle coDelay;

    // The key's text (formatted with args) in the tip, which opens; an open tip only changes its text.
    static void ShowTip(const std::string& key, const std::vector<LangArg>& args = {});
    // The same for a message that needs reading time: on screen for `seconds` (or until tapped).
    static void ShowNotice(const std::string& key, const std::vector<LangArg>& args, float seconds);
    static void ShowNoAdTip() { ShowTip("No Ad Ready!"); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    bool CloseRunning() const;

protected:
    void Update() override;

private:
    engine::Routine DelayClose();
};
