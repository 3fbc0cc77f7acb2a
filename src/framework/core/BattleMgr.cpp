#include "framework/core/BattleMgr.h"

#include "framework/core/LaunchHooks.h"
#include "framework/msg/Send.h"

void BattleMgr::StartBattle() {
    LaunchHooks& hooks = LaunchHooks::Get();
    CallHook(hooks.tutorialStartBattle);
    CallHook(hooks.offlineInit);
    state = BattleState::Game;
    Send::SendMsg(SendType::RefreshNextSchedule);
}
