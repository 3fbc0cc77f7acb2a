#pragma once
// GameState and BattleState: the application state and the play state.

#include <cstdint>

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
inline constexpr int kGameStateCount = 5;
const char* GameStateName(GameState state);

enum class BattleState : int32_t { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };
const char* BattleStateName(BattleState state);
