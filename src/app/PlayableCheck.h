#pragma once
// PlayableCheck: what the game cannot be played without, checked once at start-up. A start scene without
// its Launch object or user-interface root, a map whose world asset is missing, or a world view, main
// window or station window that did not load stops the game with the reason (the same "The game's data
// is damaged (...); reinstall the game" as unplayable tables), rather than running with nothing to tap.

#include <string>

namespace engine {
class Prefab;
}

// The fault of the start scene's data, or empty.
std::string UnplayableScene(const engine::Prefab& scene);
// Adds the check after the last start-up step.
void RegisterPlayableCheck();
// The message the game stops with.
std::string DamagedDataMessage(const std::string& why);
