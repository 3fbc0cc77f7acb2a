#pragma once
// NewWorldWindow: asks whether to travel on once every building of the world stands. Go covers the
// screen with the world mask, moves to the next world behind it and uncovers it again.

#include "engine/ui/Button.h"
#include "framework/window/BaseWindowWrapper.h"

class NewWorldWindow : public BaseWindowWrapper<NewWorldWindow> {
public:
    std::string TypeName() const override { return "NewWorldWindow"; }

    engine::Ref<engine::ui::Button> btnClose;  // "BG/Top/btnClose"
    engine::Ref<engine::ui::Button> btnGo;     // "BG/button"

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnGo();
};
