#pragma once
// Motion: the player's wish for less movement on screen. Decorative motion (camera glides, bounces,
// spins, flashes) asks it and cuts itself short; nothing that times the game's own work may.

namespace engine {

class Motion {
public:
    static bool Reduced();
    static void SetReduced(bool reduced);
    // The length a decorative effect of `seconds` should run: none when motion is reduced.
    static float Decorative(float seconds) { return Reduced() ? 0.0f : seconds; }
};

}  // namespace engine
