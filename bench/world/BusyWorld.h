#pragma once
// World 1 as a player sees it late on: every part finished, every facility built, the machines fed so that
// they keep cycling and the lift racks emptied as they fill.

#include "support/TestGame.h"

namespace bench {

// Every part finished, every facility built once; then quits, keeping the save.
void BuildEverything(TestGame& game);
// Machines always have raw material in; lift racks are emptied as soon as they fill.
void KeepBusy();
// Boots the built world and opens every machine's view, then lets it run for a couple of seconds.
void BootBusy(TestGame& game);

}  // namespace bench
