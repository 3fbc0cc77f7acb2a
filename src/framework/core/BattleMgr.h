#pragma once
// BattleMgr: holds the play state; StartBattle begins play once start-up is done.

#include "framework/base/Singleton.h"
#include "framework/core/GameState.h"

class BattleMgr : public Singleton<BattleMgr> {
public:
    BattleState state = BattleState::Wait;

    void StartBattle();
};
