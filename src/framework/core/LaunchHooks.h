#pragma once
// LaunchHooks: the calls that start-up, the frame loop and the application handlers make into managers
// that live in higher layers (model, views, windows, ads, platform services). The framework cannot name
// those layers, so the app wires each hook to its manager at boot. A hook left empty does nothing.

#include <functional>

#include "engine/routine/Routine.h"
#include "framework/core/GameState.h"

namespace engine {
class GameObject;
}

struct LaunchHooks {
    // Creation of Launch.
    std::function<void(engine::GameObject&)> addSoundMgr;  // attach SoundMgr to the Launch object
    std::function<void()> settingsInit;                    // SettingsMgr.Init()

    // Start-up rows (row number in brackets).
    std::function<void()> refDataInitBasic;   // [0] RefDataMgr.InitBasic()
    std::function<void()> languageInit;       // [1] LanguageMgr.Init()
    std::function<void()> factoryInit;        // [4] FactoryMgr.Init()
    std::function<void()> tutorialInit;       // [5] TutorialMgr.Init()
    std::function<void()> cameraViewInit;     // [6] CameraViewMgr.Init()
    std::function<void()> factoryViewInit;    // [7] FactoryViewMgr.Init()
    std::function<void()> adRewardInit;       // [8] ADRewardMgr.Init()
    std::function<void()> myAdManagerInit;    // [8] MyAdManager.Init()
    std::function<void()> showFirstStartTip;  // [9] PlatformManager.showFirstStartTip()
    // [9] PlatformManager.waitAgreement(): the routine start-up waits for. Empty: the agreement counts as
    // given and only the half-second pause before the advertising SDK start remains.
    std::function<engine::Routine()> waitAgreement;
    std::function<void()> workerInit;  // [11] WorkerMgr.Init()

    // BattleMgr.StartBattle.
    std::function<void()> tutorialStartBattle;  // the tutorial controller's StartBattle
    std::function<void()> offlineInit;          // OfflineMgr.Init()

    // Application handlers.
    std::function<void(bool)> offlineOnPause;  // OfflineMgr.OnPause(paused)

    // The frame loop, model half then view half.
    std::function<void()> factoryUpdate;      // FactoryMgr.Update()
    std::function<void()> adRewardUpdate;     // ADRewardMgr.Update()
    std::function<void()> myAdManagerUpdate;  // MyAdManager.Update()
    std::function<void()> cameraViewUpdate;   // CameraViewMgr.Update()
    std::function<void()> factoryViewUpdate;  // FactoryViewMgr.Update()
    std::function<void()> workerUpdate;       // WorkerMgr.Update()

    // Window manager calls of GameStateMgr.SwitchState.
    std::function<void(int group)> closeGroupWindow;       // WindowMgr.CloseGroupWindow(group)
    std::function<void(GameState state)> openStateWindow;  // Loading: loading window; Main: main window

    static LaunchHooks& Get();
    // Empties every hook (tests).
    static void Clear();
};

// Calls `hook` when set.
template <class F, class... Args>
void CallHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
