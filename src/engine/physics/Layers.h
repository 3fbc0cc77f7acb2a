#pragma once
// Layers: names of the 32 object layers, and layer masks built from them. The game names its own layers
// at start-up; the first few carry the customary defaults.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    // -1 for a name no layer carries.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // Names (or renames) a layer; a layer outside 0..31 is refused with a logged error.
    static void SetName(int layer, std::string name);
    // The mask of the named layers; unknown names are logged and add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t MaskOf(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    // Back to the defaults (tests).
    static void ResetNames();
};

}  // namespace engine
