/*
 * Draws all values from one shared engine, seeded from the system's random device until Seed
 * replaces that state.
 */
#include "engine/core/Random.h"

#include <utility>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> d(min, max);
    return d(Engine());
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    // Equal bounds return without drawing, so the sequence does not advance.
    if (min == max) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
