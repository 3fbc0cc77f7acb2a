#pragma once
// Random: the one seedable generator of the game, so that a seeded run replays exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [min, max], both included; min > max swaps them.
    static int Range(int min, int max);
    // Uniform float in [min, max).
    static float Range(float min, float max);
    // Uniform float in [0, 1).
    static float Value();
    static std::mt19937_64& Engine();
};

}  // namespace engine
