/*
 * Brings the application up and then drives its frames. CreationStep registers the framework's own
 * calls with LaunchSteps, prepares the process and enters the Loading state; Start hands InitLogic
 * to CoDelegator, which walks the start-up table row by row. After the last row, isAllInit opens
 * the gate in Update, and the frame loop runs the registered model and view calls. The pause,
 * focus and quit handlers ask for a save and flush LocalSave.
 */
#include "framework/core/Launch.h"

#include <clocale>
#include <iterator>
#include <locale>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Screen.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/core/BattleMgr.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/GameStateMgr.h"
#include "framework/core/LaunchSteps.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/service/AdPlacement.h"
#include "framework/util/ObjectPool.h"
#include "framework/util/TimeMgr.h"
#include "framework/util/Util.h"

using engine::Log;

namespace {

// How a start-up row ends.
enum class RowEnd { Report, AwaitAgreement, Last };

// `row` picks the calls to run, `end` what InitLogic does after them: report and wait a frame,
// wait for the agreement, or go straight on to the finish.
struct StartupRowSpec {
    StartupRow row;
    RowEnd end;
};

// The start-up table: one row per frame, in this order. What each row calls is registered with
// LaunchSteps by the layer that owns the manager.
constexpr StartupRowSpec kStartupTable[] = {
    {StartupRow::RefData, RowEnd::Report},    {StartupRow::Language, RowEnd::Report},
    {StartupRow::ObjectPool, RowEnd::Report}, {StartupRow::Time, RowEnd::Report},
    {StartupRow::Factory, RowEnd::Report},    {StartupRow::Tutorial, RowEnd::Report},
    {StartupRow::CameraView, RowEnd::Report}, {StartupRow::FactoryView, RowEnd::Report},
    {StartupRow::AdRewards, RowEnd::Report},  {StartupRow::Agreement, RowEnd::AwaitAgreement},
    {StartupRow::MainState, RowEnd::Report},  {StartupRow::Play, RowEnd::Last},
};

constexpr int32_t CountReports() {
    int32_t n = 0;
    for (const StartupRowSpec& spec : kStartupTable) n += spec.end == RowEnd::Report ? 1 : 0;
    return n;
}
static_assert(std::size(kStartupTable) == kStartupRowCount, "one entry per start-up row");
// Ten is also the starting value of totalSteps in the header, so the last report gives 10 / 10 =
// 1.0. Another row with RowEnd::Report needs both numbers raised.
static_assert(CountReports() == 10, "the loading window counts ten reports");

// The framework's own managers in the table and the frame loop.
void RegisterCoreSteps() {
    LaunchSteps::AddStartup(StartupRow::ObjectPool, 0, "ObjectPool.Init",
                            [] { ObjectPool::Instance().Init(); });
    LaunchSteps::AddStartup(StartupRow::Time, 0, "TimeMgr.Init", [] { TimeMgr::Instance().Init(); });
    LaunchSteps::AddStartup(StartupRow::MainState, 0, "GameStateMgr.SwitchState(Main)",
                            [] { GameStateMgr::Instance().SwitchState(GameState::Main); });
    LaunchSteps::AddStartup(StartupRow::Play, 0, "BattleMgr.StartBattle",
                            [] { BattleMgr::Instance().StartBattle(); });
    LaunchSteps::AddUpdate(FrameSlot::TimeMgr, "TimeMgr.Update", [] { TimeMgr::Instance().Update(); });
}

}  // namespace

void Launch::CreationStep() {
    // A second Launch (a scene loaded twice) keeps the first one.
    if (Instance() != this) {
        SingletonMonoBehavior<Launch>::CreationStep();
        return;
    }
    Log::Info(" Launch Awake Begin......");
    Log::Info(" ZoFrameWork Version:0.2.7");
    RegisterCoreSteps();
    Util::AddMissingComponent<CoDelegator>(&gameObject());
    LaunchSteps::RunOnCreate(gameObject());
    engine::Screen::SetSleepTimeout(-1);
    gameObject().scene().DontDestroyOnLoad(&gameObject());
    // Numbers are written and read with "." everywhere, whatever the player's locale.
    std::setlocale(LC_ALL, "C");
    // setlocale covers C calls such as printf and strtod; this one covers C++ streams, but only
    // those created from here on.
    std::locale::global(std::locale::classic());

    pauseListener_ = engine::AppEvents::OnPause([this](bool p) { OnApplicationPause(p); });
    focusListener_ = engine::AppEvents::OnFocus([this](bool f) { OnApplicationFocus(f); });
    quitListener_ = engine::AppEvents::OnQuit([this] { OnApplicationQuit(); });

    GameStateMgr::Instance().SwitchState(GameState::Loading);
}

// Run for this Launch: if it goes, its start-up goes with it.
void Launch::Start() { CoDelegator::Coroutine(InitLogic(), "InitLogic", this); }

// The listeners capture `this`, so they must be removed before the object is gone.
void Launch::OnDestroy() {
    engine::AppEvents::Remove(pauseListener_);
    engine::AppEvents::Remove(focusListener_);
    engine::AppEvents::Remove(quitListener_);
}

engine::Routine Launch::InitLogic() {
    for (const StartupRowSpec& spec : kStartupTable) {
        LaunchSteps::RunStartup(spec.row);
        if (spec.end == RowEnd::Report) {
            // currentStep is passed by reference and raised inside, so the first row reports 1 /
            // 10, a progress of 0.1.
            UpdateProgress(currentStep, totalSteps);
            co_await engine::NextFrame();
        } else if (spec.end == RowEnd::AwaitAgreement) {
            IAdPlacement& placement = AdPlacement::Get();
            placement.ShowFirstStartTip();
            engine::Routine agreement = placement.WaitAgreement();
            // Without a valid routine there is nothing to wait for, and half a second passes
            // instead. Neither branch reports progress.
            if (agreement.Valid()) {
                co_await agreement;
            } else {
                co_await engine::Wait(0.5f);
            }
        }
    }
    // The Play row neither reports nor waits, so this is set in the same frame in which its calls
    // ran.
    isAllInit = true;
    Log::Info("Launch init complete!");
}

void Launch::UpdateProgress(int32_t& step, int32_t total) {
    ++step;
    Log::Info(std::to_string(step) + " / " + std::to_string(total));
    Send::SendMsg(SendType::LoadingProgress, {MsgArg(static_cast<float>(step) / static_cast<float>(total))});
}

void Launch::Update() {
    // Model and views both stand still outside BattleState::Game, for example in Pause or
    // WaitRevive, as well as during start-up.
    if (!isAllInit || BattleMgr::Instance().state != BattleState::Game) return;
    LaunchSteps::RunUpdates(FrameSlot::TimeMgr, FrameSlot::MyAdManager);
    UpdateView();
}

void Launch::UpdateView() { LaunchSteps::RunUpdates(FrameSlot::CameraViewMgr, FrameSlot::WorkerMgr); }

void Launch::OnApplicationPause(bool paused) {
    if (!paused) return;
    // The message goes first, so whatever a receiver stores while it is being sent is part of the
    // flush below.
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
    // These calls follow the focus with the value turned round: focus lost passes true, focus
    // gained false. OnApplicationPause does not run them.
    LaunchSteps::RunOnPause(!focus);
}

void Launch::OnApplicationQuit() {
    Send::SendMsg(SendType::TrySaveData);
    LocalSave::SaveAll();
    LaunchSteps::RunOnPause(true);
}
