/*
 * Holds one process-wide table of 32 layer names and turns names into indices and bit masks.
 * Lookups read the table as it is at the moment of the call, so masks built earlier do not follow
 * a later renaming.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    // Filled on first use, so it is ready even when called from another static's initialiser.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layers: layer " + std::to_string(layer) + " is outside 0..31; \"" + name +
                   "\" not named");
        return;
    }
    Names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error("Layers: no layer is named \"" + std::string(n) + "\"");
            continue;
        }
        // With the default names, "Water" and "UI" give bits 4 and 5, a mask of 48.
        mask |= 1u << layer;
    }
    return mask;
}

void Layers::ResetNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

}  // namespace engine
