/*
 * Sets the scene's skybox through the render settings, moving the caller's shared pointer into the
 * call.
 */
#include "framework/camera/EMathSky.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace Tallow {

void EMath::ChangeSkybox(std::shared_ptr<engine::Material> newMaterial) {
    if (newMaterial) engine::RenderSettings::SetSkybox(std::move(newMaterial));
}

}  // namespace Tallow
