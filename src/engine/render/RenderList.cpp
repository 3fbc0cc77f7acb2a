/*
 * Turns the enabled mesh renderers into one instance array and a list of batches that index into
 * it. Gather sorts each renderer into the still cells, the opaque items or the translucent items,
 * and drops those outside the view. BatchOpaque must run before BatchTranslucent, since both
 * append to the same arrays and opaqueBatches_ marks the border between them.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
Color Mul(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Shader kinds not named here count as lit. Gather drops sky materials before it asks.
MeshKind MeshKindOf(const Material& m) {
    if (m.shader == ShaderKind::Hologram) return kMeshHologram;
    if (m.shader == ShaderKind::Unlit || m.shader == ShaderKind::Particle || m.shader == ShaderKind::Sky)
        return kMeshUnlit;
    return kMeshLit;
}

bool RenderList::Build(int width, int height) {
    instances_.clear();
    batches_.clear();
    opaque_.clear();
    translucent_.clear();
    opaqueBatches_ = 0;
    meshRenderers_ = culled_ = 0;
    Camera* cam = Camera::main();
    hasCamera_ = cam && width > 0 && height > 0;
    still_.BeginFrame();
    if (!hasCamera_) return false;
    view_ = FrameView::Of(*cam, width, height);
    Gather();
    BatchOpaque();
    still_.Update();
    BatchTranslucent();
    still_.Select(view_);
    return true;
}

void RenderList::Gather() {
    const Vec3 camPos = view_.cameraPosition, camFwd = view_.cameraForward;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->IsActiveAndEnabled()) continue;
        const Mesh* mesh = r->mesh().get();
        const Material* mat = r->sharedMaterial().get();
        if (!mesh || !mat || mat->shader == ShaderKind::Sky) continue;
        // Counted before the still cells and the culling, so the figure covers still, instanced
        // and culled renderers alike.
        ++meshRenderers_;
        MeshKind kind = MeshKindOf(*mat);
        Item it{mesh, mat,  r->transform().localToWorldMatrix(),  Mul(mat->color, r->tint),
                0,    kind, kind == kMeshHologram ? mat : nullptr};
        bool translucent = mat->IsTranslucent() || r->tint.a < 0.999f;
        // Offered to the still cells before culling, so a renderer out of view is tracked too.
        // When Track returns true the renderer is left to the cells and must not be instanced as
        // well. Translucent items need depth sorting and holograms their own uniforms, so neither
        // is offered.
        if (!translucent && kind != kMeshHologram && still_.Track(r, mesh, it.model, it.color, kind))
            continue;
        // Culled by bounding sphere.
        Vec3 localCentre = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
        Vec3 centre = Vec3(it.model * Vec4(localCentre, 1));
        // The longest column of the matrix is the largest axis scale, so the sphere still encloses
        // a mesh stretched unevenly. A unit cube scaled by (1, 3, 2) gets the radius 0.866 * 3,
        // about 2.6.
        float scale = std::sqrt(std::max({glm::dot(Vec3(it.model[0]), Vec3(it.model[0])),
                                          glm::dot(Vec3(it.model[1]), Vec3(it.model[1])),
                                          glm::dot(Vec3(it.model[2]), Vec3(it.model[2]))}));
        float radius = glm::length(mesh->boundsMax - localCentre) * scale;
        bool outside = false;
        // Outside means wholly behind at least one plane; a sphere that straddles a plane is kept.
        for (const Vec4& p : view_.planes) outside = outside || glm::dot(Vec3(p), centre) + p.w < -radius;
        if (outside) {
            ++culled_;
            continue;
        }
        if (translucent) {
            it.depth = glm::dot(centre - camPos, camFwd);
            translucent_.push_back(it);
        } else {
            it.depth = glm::dot(Vec3(it.model[3]) - camPos, camFwd);
            opaque_.push_back(it);
        }
    }
}

void RenderList::Add(const Item& it) {
    MeshInstance in;
    std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
    in.color[0] = it.color.r, in.color[1] = it.color.g, in.color[2] = it.color.b, in.color[3] = it.color.a;
    instances_.push_back(in);
}

void RenderList::BatchOpaque() {
    // Grouped by shader kind, then mesh: one instanced call per group, near to far inside. Lit and unlit
    // materials differ only in the colour each instance carries, so they are merged (holograms keep their
    // material, whose uniforms they need).
    order_.resize(opaque_.size());
    // Indices are sorted rather than the items, each of which carries a whole matrix.
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        const Item &x = opaque_[a], &y = opaque_[b];
        if (x.kind != y.kind) return x.kind < y.kind;
        // The key is null except for holograms, so lit and unlit items fall through to the mesh
        // comparison.
        if (x.key != y.key) return x.key < y.key;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.depth < y.depth;  // near first: hidden fragments fail the depth test early
    });
    // A batch does not record its kind, so the kind of the item before is kept here. The starting
    // value is never compared, because the empty list is tested first.
    MeshKind lastKind = kMeshLit;
    for (size_t i : order_) {
        const Item& it = opaque_[i];
        if (!batches_.empty() && batches_.back().mesh == it.mesh && lastKind == it.kind &&
            (it.kind != kMeshHologram || batches_.back().material == it.material))
            ++batches_.back().count;
        else
            batches_.push_back(MeshBatch{it.mesh, it.material, instances_.size(), 1});
        lastKind = it.kind;
        // Appended after the batch is opened, so that the batch's first is the index of this very
        // instance.
        Add(it);
    }
    opaqueBatches_ = batches_.size();
}

void RenderList::BatchTranslucent() {
    // Farthest first, so that nearer surfaces blend over those behind. The stable sort keeps equal
    // depths in gathering order, so ties do not swap between frames.
    std::stable_sort(translucent_.begin(), translucent_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Meshes A, B, A at depths 9, 7, 5 make three batches, since joining the two As would break
    // the order. The size test below stops the first translucent item from extending the last
    // opaque batch.
    for (const Item& it : translucent_) {
        // Neighbours in depth order that share mesh and material still go in one call.
        if (batches_.size() > opaqueBatches_ && batches_.back().mesh == it.mesh &&
            batches_.back().material == it.material)
            ++batches_.back().count;
        else
            batches_.push_back(MeshBatch{it.mesh, it.material, instances_.size(), 1});
        Add(it);
    }
}

// The renderer and culled counters stay behind along with the still cells, so CountInto and
// meshDrawCalls on the copy do not describe the other list's frame.
void RenderList::CopyDrawsFrom(const RenderList& other) {
    hasCamera_ = other.hasCamera_;
    view_ = other.view_;
    instances_ = other.instances_;
    batches_ = other.batches_;
    opaqueBatches_ = other.opaqueBatches_;
}

int RenderList::meshDrawCalls() const { return static_cast<int>(batches_.size() + still_.runs().size()); }

void RenderList::CountInto(RenderStats& s) const {
    if (!hasCamera_) return;
    s.meshRenderers += meshRenderers_;
    s.culled += culled_ + still_.culledRenderers();
    s.instances += static_cast<int>(instances_.size()) + still_.drawnRenderers();
    s.stillRenderers += still_.drawnRenderers();
    s.stillCells += static_cast<int>(still_.draws().size());
}

}  // namespace engine
