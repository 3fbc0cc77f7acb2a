#pragma once
// BaseWindow: the base of every window, a behaviour on the window asset's root object. The window
// manager creates it hidden, opens and closes it; the window plays its open and close animations
// (unscaled time), borrows a mask while open, and lets its subclass hook each step of the way.
//
// Lifecycle: hidden → opening (hasOpen, active, open animation) → open (OnOpen) → closing (!hasOpen,
// handlers removed, close animation, still visible) → closed (OnClose, inactive).

#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/window/WindowInfo.h"

class MaskItemView;

class BaseWindow : public engine::Component {
public:
    ~BaseWindow() override;

    engine::Ref<engine::ui::Button> emptyClose;  // the tap-outside catcher, when closeOnEmpty
    MaskItemView* mask = nullptr;                // the mask lent to this window, or none
    bool hasOpen = false;
    engine::Tween tweener;  // the tracked open / close animation, or none
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // The window's settings, looked up on first use (a default one is added when the asset has none).
    WindowInfo* windowInfo();
    // The name the window manager knows it by (its class name).
    const std::string& winName() const;
    void SetWinName(std::string name) { winName_ = std::move(name); }

    // The creation steps (catcher, controls, group alpha); once, when the object first wakes or when
    // the window manager creates it, whichever comes first.
    void InitWindow();

    void DoOpen();
    void DoClose(bool needPlay);
    // Asks the ad placement layer whether to show an ad at this moment ("func_open", "func_close").
    void PlayAD(const std::string& adType);

    // Hooks, in slot order; empty unless stated.
    virtual void InitCtrl() {}    // find child controls; once, at creation
    virtual void DestroyUI() {}   // tear-down hook
    virtual void OnPreOpen() {}   // refresh content before showing
    virtual void OnOpen() {}      // fully open
    virtual void OnPreClose() {}  // close requested
    virtual void OnClose();       // base: give the mask back, hide the object
    virtual void InitMsg() {}     // register message handlers and button listeners
    virtual void ClearMsg() {}    // remove them
    virtual void CloseWindow();   // base: the window manager closes this window by name
    // The back key while this window is on top. Base: presses the window's close button ("btnClose"), so
    // that the key leaves the window the way a tap does; a close button that is hidden or disabled means
    // the window cannot be left now, so nothing happens; a window without one closes.
    virtual void OnBackPressed();

protected:
    void Awake() override;
    void OnDestroy() override;

    // The window's position for Position animations: the anchored position of a UI window (its local
    // position when centred in its canvas), else the local position.
    void SetWindowPosition(const engine::Vec3& p);
    engine::Vec3 WindowPosition() const;
    void SetGroupAlpha(float a);
    // A tween of the canvas-group alpha towards `to`.
    engine::Tween AlphaTo(float to, float time);

private:
    void AddClose();
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void ReturnMask();
    // Kills the running transition (and its companion fade) without running its completion.
    void StopTransition();
    void FinishOpen();
    void FinishClose();

    engine::Ref<WindowInfo> m_windowInfo;
    engine::Tween companion_;  // the untracked fade of ScaleAndAlpha
    std::string winName_;
    bool initialised_ = false;
};
