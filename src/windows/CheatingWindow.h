#pragma once
// CheatingWindow: the developer panel, a column of shortcuts on the running game (complete parts and
// facilities, bring ad offers and the satellite forward, wipe the save). The labels are developer texts,
// not translated. It opens only for developers: with the --cheats flag, five taps on the world emblem
// within a second.

#include <cstdint>

#include "engine/ui/Button.h"
#include "framework/window/BaseWindowWrapper.h"

class CheatingWindow : public BaseWindowWrapper<CheatingWindow> {
public:
    std::string TypeName() const override { return "CheatingWindow"; }

    static constexpr int kTapsToOpen = 5;

    // The developer flag (--cheats); without it the emblem taps do nothing.
    static inline bool developerFlag = false;

    engine::Ref<engine::ui::Button> btnClose;     // "Root/Button"
    engine::Ref<engine::ui::Button> btnCheating;  // "Root/Cheating/Button", the entry template
    int32_t ClickCount = 0;
    float curTime = 0.0f;
    float refreshTime = 1.0f;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    // The tap counter's clock: the count starts again one second after its first tap.
    void OnUpdate(float dt);
    // One tap on the world emblem.
    void ClickToOpen();

private:
    double lastTapTime_ = 0.0;
};
