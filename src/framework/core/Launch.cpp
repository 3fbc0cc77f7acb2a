#include "framework/core/Launch.h"

#include <clocale>
#include <locale>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Screen.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/core/BattleMgr.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/GameStateMgr.h"
#include "framework/core/LaunchHooks.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/util/ObjectPool.h"
#include "framework/util/TimeMgr.h"
#include "framework/util/Util.h"

using engine::Log;

void Launch::CreationStep() {
    // A second Launch (a scene loaded twice) keeps the first one.
    if (Instance() != this) {
        SingletonMonoBehavior<Launch>::CreationStep();
        return;
    }
    Log::Info(" Launch Awake Begin......");
    Log::Info(" ZoFrameWork Version:0.2.7");
    LaunchHooks& hooks = LaunchHooks::Get();
    Util::AddMissingComponent<CoDelegator>(&gameObject());
    CallHook(hooks.addSoundMgr, gameObject());
    CallHook(hooks.settingsInit);
    engine::Screen::SetSleepTimeout(-1);
    gameObject().scene().DontDestroyOnLoad(&gameObject());
    // Numbers are written and read with "." everywhere, whatever the player's locale.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());

    pauseListener_ = engine::AppEvents::OnPause([this](bool p) { OnApplicationPause(p); });
    focusListener_ = engine::AppEvents::OnFocus([this](bool f) { OnApplicationFocus(f); });
    quitListener_ = engine::AppEvents::OnQuit([this] { OnApplicationQuit(); });

    GameStateMgr::Instance().SwitchState(GameState::Loading);
}

void Launch::Start() { CoDelegator::Coroutine(InitLogic(), "InitLogic"); }

void Launch::OnDestroy() {
    engine::AppEvents::Remove(pauseListener_);
    engine::AppEvents::Remove(focusListener_);
    engine::AppEvents::Remove(quitListener_);
}

engine::Routine Launch::InitLogic() {
    LaunchHooks& hooks = LaunchHooks::Get();

    CallHook(hooks.refDataInitBasic);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.languageInit);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    ObjectPool::Instance().Init();
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    TimeMgr::Instance().Init();
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.factoryInit);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.tutorialInit);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.cameraViewInit);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.factoryViewInit);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.adRewardInit);
    CallHook(hooks.myAdManagerInit);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    CallHook(hooks.showFirstStartTip);
    if (hooks.waitAgreement) {
        co_await hooks.waitAgreement();
    } else {
        co_await engine::Wait(0.5f);
    }

    GameStateMgr::Instance().SwitchState(GameState::Main);
    UpdateProgress(currentStep, totalSteps);
    co_await engine::NextFrame();

    BattleMgr::Instance().StartBattle();
    CallHook(hooks.workerInit);
    isAllInit = true;
    Log::Info("Launch init complete!");
}

void Launch::UpdateProgress(int32_t& step, int32_t total) {
    ++step;
    Log::Info(std::to_string(step) + " / " + std::to_string(total));
    Send::SendMsg(SendType::LoadingProgress, {MsgArg(static_cast<float>(step) / static_cast<float>(total))});
}

void Launch::Update() {
    if (!isAllInit || BattleMgr::Instance().state != BattleState::Game) return;
    LaunchHooks& hooks = LaunchHooks::Get();
    TimeMgr::Instance().Update();
    CallHook(hooks.factoryUpdate);
    CallHook(hooks.adRewardUpdate);
    CallHook(hooks.myAdManagerUpdate);
    UpdateView();
}

void Launch::UpdateView() {
    LaunchHooks& hooks = LaunchHooks::Get();
    CallHook(hooks.cameraViewUpdate);
    CallHook(hooks.factoryViewUpdate);
    CallHook(hooks.workerUpdate);
}

void Launch::OnApplicationPause(bool paused) {
    if (!paused) return;
    Send::SendMsg(SendType::TrySaveData);
    LocalSave::SaveAll();
}

void Launch::OnApplicationFocus(bool focus) {
    if (focus) {
        Send::SendMsg(SendType::FocusOn);
    } else {
        Send::SendMsg(SendType::TrySaveData);
        LocalSave::SaveAll();
    }
    CallHook(LaunchHooks::Get().offlineOnPause, !focus);
}

void Launch::OnApplicationQuit() {
    Send::SendMsg(SendType::TrySaveData);
    LocalSave::SaveAll();
    CallHook(LaunchHooks::Get().offlineOnPause, true);
}
