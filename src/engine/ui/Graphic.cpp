/*
 * Caches a graphic's geometry and rebuilds it lazily. Setters and loading only mark it dirty; the
 * next Mesh() call compares flag, rect and MeshStale(), then lets the subclass fill the parts and
 * measures their bounds.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

void AddQuad(MeshPart& part, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    auto base = static_cast<uint32_t>(part.vertices.size());
    // The lower vertices take uvMax.y, because v grows downwards while y grows upwards.
    part.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
    part.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
    part.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
    part.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) part.indices.push_back(base + i);
}

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    dirty_ = true;
}

void Graphic::SetAlpha(float a) {
    Color c = color_;
    c.a = a;
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

const std::vector<MeshPart>& Graphic::Mesh() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (dirty_ || !(r == builtRect_) || MeshStale()) {
        mesh_.clear();
        BuildMesh(r, mesh_);
        builtRect_ = r;
        // Starting from inverted infinities, a mesh without vertices leaves lo above hi and gets
        // an empty rect.
        Vec2 lo(INFINITY), hi(-INFINITY);
        for (const MeshPart& part : mesh_)
            for (const UiVertex& v : part.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
        meshBounds_ = lo.x <= hi.x ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
        // Cleared last, so a SetVerticesDirty() made during BuildMesh does not cause another
        // rebuild.
        dirty_ = false;
    }
    return mesh_;
}

void Graphic::Load(FieldReader& f) {
    color_ = f.ColorValue("color", color_);
    raycastTarget = f.Bool("raycastTarget", raycastTarget);
    dirty_ = true;
}

}  // namespace engine::ui
