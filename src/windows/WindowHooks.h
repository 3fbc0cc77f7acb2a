#pragma once
// The windows' part of the app's wiring.

// Registers the window components prefabs name (WindowInfo, UIRootTwoD, ZoGraphicRaycaster and every
// game window).
void RegisterWindowComponents();
// Points the game-state switch at the window manager: closing window groups and opening each state's
// window (Loading: the loading window; Main: the main window).
void WireWindowHooks();
