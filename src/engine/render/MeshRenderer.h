#pragma once
// MeshRenderer: draws a procedural mesh with a material. Prefab fields:
//   { "type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1], "material": "Material/Hull",
//     "color": "#FFFFFF" (optional tint, multiplies the material colour) }
// Renderers that share a material and a mesh are drawn together in one instanced call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    PrimitiveKind primitive = PrimitiveKind::Box;
    Vec3 size{1, 1, 1};
    Color tint{1, 1, 1, 1};

    void SetMesh(PrimitiveKind kind, Vec3 size);
    const std::shared_ptr<const Mesh>& mesh();

    // The shared material (an asset, or the default). Changing it changes every renderer that shares it.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made on first use (it then no longer batches with the shared one).
    Material& material();
    void SetMaterialPath(const std::string& path);
    const std::string& materialPath() const { return materialPath_; }

    void Load(FieldReader& fields) override;

    // Every enabled renderer on an active object, in enable order.
    static const std::vector<MeshRenderer*>& All();
    // New on every enable, unique for the process: tells this renderer from an earlier one that lived at
    // the same address, and a renderer enabled again from what it was before.
    uint64_t enableSerial() const { return enableSerial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_ = Material::Default();
    std::string materialPath_;
    bool ownMaterial_ = false;
    std::shared_ptr<const Mesh> mesh_;
    uint64_t enableSerial_ = 0;
};

}  // namespace engine
