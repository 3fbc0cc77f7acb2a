/*
 * Keeps the process-wide list of enabled mesh renderers and gives each one its mesh and material.
 * The mesh is fetched lazily: SetMesh only drops the held pointer, and the next mesh() call looks
 * the shape up again. The material stays shared until material() clones it, and SetSharedMaterial
 * ends the use of that private copy.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& List() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

void MeshRenderer::OnEnable() {
    static uint64_t serial = 0;
    enableSerial_ = ++serial;
    List().push_back(this);
}

void MeshRenderer::OnDisable() { std::erase(List(), this); }

void MeshRenderer::SetMesh(PrimitiveKind kind, Vec3 s) {
    primitive = kind;
    size = s;
    mesh_.reset();
}

const std::shared_ptr<const Mesh>& MeshRenderer::mesh() {
    if (!mesh_) mesh_ = Mesh::Primitive(primitive, size);
    return mesh_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = m ? std::move(m) : Material::Default();
    ownMaterial_ = false;
}

Material& MeshRenderer::material() {
    // Clones once; later calls return the same copy, so edits made through it last until
    // SetSharedMaterial replaces it.
    if (!ownMaterial_) {
        material_ = material_->Clone();
        ownMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::SetMaterialPath(const std::string& path) {
    materialPath_ = path;
    auto m = path.empty() ? nullptr : Material::Load(path);
    SetSharedMaterial(m);
}

void MeshRenderer::Load(FieldReader& f) {
    std::string kind = f.String("mesh", PrimitiveKindName(primitive));
    PrimitiveKind k = primitive;
    if (!ParsePrimitiveKind(kind, k)) f.BadValue("mesh", "names no primitive (\"" + kind + "\")");
    SetMesh(k, f.Vector3("size", size));
    tint = f.ColorValue("color", tint);
    // Without the field the present material stays, while an empty text selects the default one.
    if (f.Has("material")) {
        materialPath_ = f.String("material");
        SetSharedMaterial(materialPath_.empty() ? nullptr : Material::Load(materialPath_, f.Where()));
    }
}

}  // namespace engine
