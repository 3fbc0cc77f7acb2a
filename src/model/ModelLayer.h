#pragma once
// The construction model's part of the app's boot.

// Registers the model with Launch: RefDataMgr.InitBasic with the model's tables (start-up row 0),
// FactoryMgr.Init (row 4) and FactoryMgr.Update (its frame slot), OfflineMgr.Init at the start of play and
// OfflineMgr.OnPause with the application's pause, focus and quit. The app calls this at boot.
void RegisterModelLayer();
