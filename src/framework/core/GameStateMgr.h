#pragma once
// GameStateMgr: switches the application state and opens the state's window.

#include "framework/base/Singleton.h"
#include "framework/core/GameState.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void SwitchState(GameState state);
};
