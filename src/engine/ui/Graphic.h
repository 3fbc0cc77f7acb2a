#pragma once
// Graphic: the base of everything a canvas draws (images, texts). It builds its geometry in its rect's
// local units; the canvas places, tints, clips and batches it each frame. Also the hit-test target of the
// graphic raycaster (`raycastTarget`).

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// One textured run of a graphic's geometry, local units. `quads`: every 4 vertices form an axis-aligned
// rectangle (lower-left, upper-left, upper-right, lower-right), which lets the canvas cut it at clip edges.
struct MeshPart {
    const UiTexture* texture = nullptr;
    const Asset* sprite = nullptr;
    bool quads = true;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
};

// Appends a quad to `part` (corners in local units, uv rectangle with v = 0 at the top).
void AddQuad(MeshPart& part, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);

class Graphic : public Component, public ILayoutElement {
public:
    bool raycastTarget = true;

    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    RectTransform* rectTransform() const;
    // A multiplier on top of the colour (button tint transitions); applied when the canvas draws.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // Marks the geometry for a rebuild on the next canvas update.
    void SetVerticesDirty() { dirty_ = true; }
    // The cached geometry, rebuilt when dirty or when the rect changed.
    const std::vector<MeshPart>& Mesh();
    // Local bounds of every vertex of the cached mesh (valid after Mesh()).
    const Rect& MeshBounds() const { return meshBounds_; }
    // Own hit test beyond the rect, local units.
    virtual bool RaycastLocal(Vec2 /*local*/) const { return true; }

    void Load(FieldReader& fields) override;

protected:
    // Fills `parts` with the geometry for `rect`.
    virtual void BuildMesh(const Rect& rect, std::vector<MeshPart>& parts) = 0;
    // True when the cached mesh no longer matches (e.g. glyph atlas reset).
    virtual bool MeshStale() const { return false; }
    void OnEnable() override { dirty_ = true; }

private:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    bool dirty_ = true;
    Rect builtRect_{};
    Rect meshBounds_{};
    std::vector<MeshPart> mesh_;
};

}  // namespace engine::ui
