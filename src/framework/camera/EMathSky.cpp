// Tallow::EMath::ChangeSkybox lives with the views: the sky belongs to the renderer.

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "framework/tools/EMath.h"

namespace Tallow {

void EMath::ChangeSkybox(std::shared_ptr<engine::Material> newMaterial) {
    if (newMaterial) engine::RenderSettings::SetSkybox(std::move(newMaterial));
}

}  // namespace Tallow
