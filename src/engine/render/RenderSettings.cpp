/*
 * Holds one sky material for the whole process, which a Skybox replaces whenever it is enabled
 * with a material of its own. Disabling it does not bring the earlier sky back.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/FieldReader.h"

namespace engine {
namespace {
std::shared_ptr<Material>& Sky() {
    static std::shared_ptr<Material> sky;
    return sky;
}
}  // namespace

const std::shared_ptr<Material>& RenderSettings::skybox() { return Sky(); }
void RenderSettings::SetSkybox(std::shared_ptr<Material> m) { Sky() = std::move(m); }

void Skybox::Load(FieldReader& f) {
    if (f.Has("material")) material = Material::Load(f.String("material"), f.Where());
}

void Skybox::OnEnable() {
    if (material) RenderSettings::SetSkybox(material);
}

}  // namespace engine
