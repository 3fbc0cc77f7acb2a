#pragma once
// LaunchSteps: the calls Launch makes into the managers of every layer, registered by those layers.
// Launch names no manager above the framework; each layer has one Register...Layer() function, called by
// the app at boot, that hands its managers to the row and slot where they belong:
//
//     void RegisterAdsLayer() {
//         LaunchSteps::AddStartup(StartupRow::AdRewards, 0, "ADRewardMgr.Init", [] { ... });
//         LaunchSteps::AddStartup(StartupRow::AdRewards, 1, "MyAdManager.Init", [] { ... });
//         LaunchSteps::AddUpdate(FrameSlot::ADRewardMgr, "ADRewardMgr.Update", [] { ... });
//         LaunchSteps::AddUpdate(FrameSlot::MyAdManager, "MyAdManager.Update", [] { ... });
//     }
//
// Start-up runs the rows in number order, one per frame; the calls of a row run by their order number.
// The frame loop runs the slots in their order, the model's first. Registering again under the same row
// and order (or slot) replaces the earlier call: a layer may register twice, and a test stands in for a
// manager by registering after the layers. Everything registered is dropped when the singletons are reset
// between tests. A row or slot with nothing registered is skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/core/GameState.h"

namespace engine {
class GameObject;
}

// The rows of the start-up table. Each row reports progress and waits one frame, except Agreement (waits
// for the ad placement's agreement routine instead, no report) and Play (the last row).
enum class StartupRow : int32_t {
    RefData = 0,      // RefDataMgr.InitBasic
    Language = 1,     // LanguageMgr.Init
    ObjectPool = 2,   // ObjectPool.Init
    Time = 3,         // TimeMgr.Init
    Factory = 4,      // FactoryMgr.Init
    Tutorial = 5,     // TutorialMgr.Init
    CameraView = 6,   // CameraViewMgr.Init
    FactoryView = 7,  // FactoryViewMgr.Init
    AdRewards = 8,    // ADRewardMgr.Init (0), MyAdManager.Init (1)
    Agreement = 9,    // the ad placement's ShowFirstStartTip, then its WaitAgreement routine
    MainState = 10,   // GameStateMgr.SwitchState(Main)
    Play = 11,        // BattleMgr.StartBattle (0), WorkerMgr.Init (1)
};
constexpr int32_t kStartupRowCount = 12;

// The frame loop, in order: the model half, then the view half (Launch.UpdateView).
enum class FrameSlot : int32_t {
    TimeMgr = 0,
    FactoryMgr = 1,
    ADRewardMgr = 2,
    MyAdManager = 3,
    CameraViewMgr = 4,  // first of the view half
    FactoryViewMgr = 5,
    WorkerMgr = 6,
};
constexpr int32_t kFrameSlotCount = 7;

class LaunchSteps {
public:
    using Call = std::function<void()>;

    // Start-up.
    static void AddStartup(StartupRow row, int order, std::string name, Call call);

    // The frame loop.
    static void AddUpdate(FrameSlot slot, std::string name, Call call);
    // A further call in a slot, after the slot's own (order 0), by order number.
    static void AddUpdate(FrameSlot slot, int order, std::string name, Call call);

    // The creation of Launch, on its scene object (SoundMgr 0, SettingsMgr.Init 1).
    static void AddOnCreate(int order, std::string name, std::function<void(engine::GameObject&)> call);
    // BattleMgr.StartBattle, before play starts (the tutorial's StartBattle 0, OfflineMgr.Init 1).
    static void AddOnStartBattle(int order, std::string name, Call call);
    // The application's pause, focus loss and quit (true) and focus gain (false): OfflineMgr.OnPause.
    static void AddOnPause(int order, std::string name, std::function<void(bool paused)> call);
    // GameStateMgr.SwitchState: closing a window group and opening a state's window.
    static void SetStateWindows(std::function<void(int group)> closeGroup,
                                std::function<void(GameState state)> openStateWindow);

    // What Launch, BattleMgr and GameStateMgr run.
    static void RunStartup(StartupRow row);
    static void RunUpdates(FrameSlot first, FrameSlot last);
    static void RunOnCreate(engine::GameObject& launchObject);
    static void RunOnStartBattle();
    static void RunOnPause(bool paused);
    static void CloseGroupWindow(int group);
    static void OpenStateWindow(GameState state);

    // The names registered, in the order they run (logs, tests).
    static std::vector<std::string> StartupNames(StartupRow row);
    static std::vector<std::string> UpdateNames();

    // Start-up found nothing the player could play (the game's data is damaged): the first reason is
    // logged and kept, and the app stops with it instead of running an empty game.
    static void Fail(const std::string& why);
    static const std::string& Failure();

    // Drops every registration and failure (also done by the singleton reset between tests).
    static void Clear();
};
