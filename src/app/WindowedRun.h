#pragma once
// WindowedRun: the executable's windowed mode — an SDL window with the GL renderer, sound, input and the
// application notifications plugged into the game's frame loop — and the presentation modules that the
// headless mode shares (component types, asset loaders, the animation step).

#include "app/GameOptions.h"

// Component types and asset loaders of the render, audio and UI modules. GameApp::Boot calls it.
void RegisterPresentationModules();
// The UI layout, animation and sound steps of the frame. GameApp::Boot calls it.
void InstallPresentationStages();

// Runs the game in a window until it is closed (or the screenshot is written). Returns the exit code:
// 0 done, 1 the game could not start, 2 no display / no OpenGL (one line on stderr).
int RunWindowed(const GameOptions& options);
