#pragma once
// RenderSettings: what the whole scene is drawn with — the sky material. A `Skybox` component (usually on
// the main camera) sets it from a prefab: { "type": "Skybox", "material": "Material/Sky" }.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSettings {
public:
    // Null: the camera's background colour only.
    static const std::shared_ptr<Material>& skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
};

class Skybox : public Component {
public:
    std::shared_ptr<Material> material;
    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
};

}  // namespace engine
