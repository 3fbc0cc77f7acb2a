#pragma once
// The app layer has every game layer register its managers with Launch, and its component types.

// Registers every component type that prefabs may name.
void RegisterGameComponents();
#include <string>

// Has each layer of this build register its start-up calls and frame updates (LaunchSteps); `langCode`
// (may be empty) is the language the player asked for on the command line. Calling it again changes nothing.
void RegisterGameLayers(const std::string& langCode = {});
