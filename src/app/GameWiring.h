#pragma once
// The app layer connects the framework's start-up hooks to the managers of the game layers.

// Registers every component type that prefabs may name.
void RegisterGameComponents();
#include <string>

// Fills LaunchHooks with the managers that exist in this build; `langCode` (may be empty) is the language
// the player asked for on the command line.
void WireGameHooks(const std::string& langCode = {});
