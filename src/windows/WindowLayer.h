#pragma once
// The windows' part of the app's boot.

// Registers the window components prefabs name (WindowInfo, UIRootTwoD, ZoGraphicRaycaster and every
// game window).
void RegisterWindowComponents();
// Registers the window manager with the game-state switch: closing window groups and opening each state's
// window (Loading: the loading window; Main: the main window).
void RegisterWindowLayer();
