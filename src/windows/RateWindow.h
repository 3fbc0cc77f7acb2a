#pragma once
// RateWindow: asks the player to rate the game; remembers that it was shown.

#include "engine/ui/Button.h"
#include "framework/window/BaseWindowWrapper.h"

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    std::string TypeName() const override { return "RateWindow"; }

    static constexpr const char* ISSHOW_ = "ISSHOW";

    engine::Ref<engine::ui::Button> btnYes;  // "Root/Manager/btnYes"
    engine::Ref<engine::ui::Button> btnNo;   // "Root/Manager/btnNo"
    std::string ISSHOW = ISSHOW_;
    bool m_IsShow = false;

    bool IsShow() const { return m_IsShow; }
    void SetIsShow(bool value);

    static void OpenThis();
    void CloseThis() { CloseWindow(); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
};
