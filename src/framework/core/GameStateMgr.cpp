/*
 * Switches the application state by recording the old and new values, closing the windows of the
 * old state and asking LaunchSteps to open the new one's. Windows are reached only through
 * LaunchSteps, so a switch made before they are registered changes just the state.
 */
#include "framework/core/GameStateMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/core/LaunchSteps.h"

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::None: return "None";
        case GameState::Loading: return "Loading";
        case GameState::Main: return "Main";
        case GameState::Battle: return "Battle";
        case GameState::GameOver: return "GameOver";
    }
    // Reached only by a number cast to the enum without a matching value; callers must be ready
    // for null.
    return nullptr;
}

const char* BattleStateName(BattleState s) {
    switch (s) {
        case BattleState::Wait: return "Wait";
        case BattleState::Game: return "Game";
        case BattleState::Pause: return "Pause";
        case BattleState::WaitRevive: return "WaitRevive";
        case BattleState::GameOver: return "GameOver";
    }
    return nullptr;
}

void GameStateMgr::SwitchState(GameState state) {
    // Switching to the current state is reported but still performed: windows are closed and reopened.
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    // Both fields change before the window calls, so code run by those calls already sees the new
    // state. Repeating the current state makes preState equal to curState.
    preState = curState;
    curState = state;
    // The group numbers run from 0 to 4, one for each GameState value.
    for (int group = 0; group < kGameStateCount; ++group) LaunchSteps::CloseGroupWindow(group);
    switch (state) {
        case GameState::Loading:
        case GameState::Main: LaunchSteps::OpenStateWindow(state); break;
        case GameState::None:
        case GameState::Battle:
        case GameState::GameOver: break;
        default: {
            const char* name = GameStateName(state);
            // A cast value such as 7 has no name and is logged as "Undefined:7". The temporary
            // string behind c_str lives until the whole expression ends, so the pointer is still
            // valid here.
            engine::Log::Error(std::string("Undefined:") +
                               (name ? name : std::to_string(static_cast<int32_t>(state)).c_str()));
        }
    }
}
