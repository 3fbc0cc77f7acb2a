#pragma once
// RevealWindow: shows a worker that has just come through the portal; closing it sends the worker on.

#include <functional>

#include "engine/ui/Button.h"
#include "framework/window/BaseWindowWrapper.h"

class RevealWindow : public BaseWindowWrapper<RevealWindow> {
public:
    std::string TypeName() const override { return "RevealWindow"; }

    engine::Ref<engine::ui::Button> btnClose;  // "Root/btnClose"
    std::function<void()> action;

    // Stores the action (run once, after the window closes) and opens the window.
    static void OpenThis(std::function<void()> action);

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};
