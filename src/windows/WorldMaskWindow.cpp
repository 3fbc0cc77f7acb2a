#include "windows/WorldMaskWindow.h"

#include <utility>

#include "engine/routine/RoutineScheduler.h"
#include "windows/WindowControls.h"

void WorldMaskWindow::OpenWindow(std::function<void()> action) {
    WorldMaskWindow* w = Instance();
    if (!w) {
        // No curtain to hide it behind: the switch still happens, in plain view.
        engine::Log::Error("WorldMaskWindow is missing; its action runs without the mask");
        if (action) action();
        return;
    }
    w->action = std::move(action);
    WindowMgr::Instance().OpenWindow<WorldMaskWindow>();
}

void WorldMaskWindow::InitCtrl() {
    animFarmMask = WindowControls::Find<engine::Animator>(*this, "Root/worldMask");
    if (auto* anim = animFarmMask.Get()) {
        float len = anim->GetClipLength(kAppearClip);
        if (len > 0.0f) animMaskTime = len;
    }
}

void WorldMaskWindow::OnPreOpen() {
    if (auto* anim = animFarmMask.Get()) anim->Rebind();
}

void WorldMaskWindow::OnOpen() {
    if (engine::RoutineScheduler::IsRunning(coDelayShowMask)) return;
    coDelayShowMask = StartCoroutine(DelayShowMask(), "DelayShowMask");
}

engine::Routine WorldMaskWindow::DelayShowMask() {
    co_await engine::EndOfFrame();
    if (auto* anim = animFarmMask.Get()) anim->SetTrigger("Close");
    co_await engine::Wait(animMaskTime);
    // The animator takes the trigger on the frame after it was set: let its last frame land so the
    // screen is fully covered when the world changes behind it.
    co_await engine::NextFrame();
    if (auto run = std::exchange(action, nullptr)) run();
    if (auto* anim = animFarmMask.Get()) anim->SetTrigger("Open");
    co_await engine::Wait(animMaskTime);
    CloseWindow();
}
