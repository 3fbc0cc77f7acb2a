/*
 * Runs the registered battle-start calls before the state becomes Game, which is what lets
 * Launch's frame loop begin.
 */
#include "framework/core/BattleMgr.h"

#include "framework/core/LaunchSteps.h"
#include "framework/msg/Send.h"

void BattleMgr::StartBattle() {
    LaunchSteps::RunOnStartBattle();
    state = BattleState::Game;
    Send::SendMsg(SendType::RefreshNextSchedule);
}
