#pragma once
// WorldMaskWindow: the curtain of a world switch. Closes over the screen, runs its action once while the
// screen is covered, opens again and closes itself.

#include <functional>

#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "framework/window/BaseWindowWrapper.h"

class WorldMaskWindow : public BaseWindowWrapper<WorldMaskWindow> {
public:
    std::string TypeName() const override { return "WorldMaskWindow"; }

    static constexpr const char* kAppearClip = "worldMaskUI_appear";

    engine::Ref<engine::Animator> animFarmMask;  // on "Root/worldMask"
    float animMaskTime = 1.5f;
    std::function<void()> action;
    engine::RoutineHandle coDelayShowMask;

    // Stores the action and opens the window; the action runs once the mask covers the screen.
    static void OpenWindow(std::function<void()> action);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;

private:
    engine::Routine DelayShowMask();
};
