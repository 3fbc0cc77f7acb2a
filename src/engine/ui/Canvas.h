#pragma once
// Canvas: the root of a drawn UI tree. Overlay canvases cover the screen (their world units are screen
// pixels once the scaler has sized them); world-space canvases sit in the 3D scene. A canvas below
// another one with `overrideSorting` draws as its own list with its own sort order; without it, it is
// part of its parent canvas.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, WorldSpace = 2 };

// One drawn graphic of the last update, in draw order, as the raycaster sees it.
struct CanvasGraphic {
    Ref<Graphic> graphic;  // reads null once destroyed (the list lives until the next update)
    int depth = 0;         // draw order within the canvas
    bool clipped = false;
    Rect clip{};  // canvas space
    bool blocksRaycasts = true;
    float alpha = 1.0f;  // of the canvas groups above it
    bool drawn = true;   // false: a mask's own graphic that is hidden
};

class Canvas : public Component {
public:
    std::string TypeName() const override { return "Canvas"; }
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Set by the CanvasScaler; 1 without one.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1.0f; }
    // A root canvas, or a nested one with overrideSorting: draws its own list.
    bool DrawsOwnList() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sort order used: own when it draws its own list, else the parent canvas's.
    int EffectiveSortingOrder();
    bool IsWorldSpace();

    // Built on first use after each Rebuild: runs without a renderer (headless) never pay for vertices.
    const CanvasDraw& drawList() const;
    const std::vector<CanvasGraphic>& graphics() const { return graphics_; }
    // Canvas space → world (identity for overlay canvases).
    Mat4 CanvasToWorld() const;

    // Sibling indices from the scene root down: equal sort orders draw (and are hit) in this order.
    std::vector<int> HierarchyOrder() const;

    // Every enabled canvas, in enable order.
    static const std::vector<Canvas*>& All();

    // Sizes an overlay root to the screen, then lays out, places and builds this canvas's list.
    void Rebuild();

    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Visit(GameObject& go, const Mat4& toCanvas, bool clipped, Rect clip, float alpha, bool blocks,
               int& depth);
    void Emit(Graphic& g, const Mat4& toCanvas, bool clipped, const Rect& clip, float alpha);
    void BuildDrawList();

    float scaleFactor_ = 1.0f;
    CanvasDraw draw_;
    Mat4 toCanvas_{1.0f};
    bool drawBuilt_ = true;
    std::vector<CanvasGraphic> graphics_;
};

}  // namespace engine::ui
