#pragma once
// The app layer connects the framework's start-up hooks to the managers of the game layers.

// Registers every component type that prefabs may name.
void RegisterGameComponents();
// Fills LaunchHooks with the managers that exist in this build.
void WireGameHooks();
