#pragma once
// Tallow::EMath, continued: the sky change, which needs the renderer (defined in EMathSky.cpp).

#include <memory>

namespace engine {
class Material;
}

namespace Tallow::EMath {

// Makes `newMaterial` the scene's sky; none leaves the sky unchanged.
void ChangeSkybox(std::shared_ptr<engine::Material> newMaterial);

}  // namespace Tallow::EMath
