/*
 * Registers the UI component types with the scene system and drives the canvases each frame.
 * UpdateCanvases rebuilds the draw list of each canvas that owns one, and the collect functions
 * hand those finished lists out in drawing order. Both steps pick their canvases through
 * DrawingCanvases, so they apply the same test for which ones take part. Collecting builds nothing
 * itself, so it has to come after the update in the frame.
 */
#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollRectEx.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// The strings are the names the types are registered under, kept separate from the C++ names, so
// renaming a class must not change its string. The skip list further down works by exact type: an
// entry for a base class doesn't cover the classes derived from it, so a new component needs its
// own entry there if it has no frame work.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<ScrollRectEx>("ScrollRectEx");
    ComponentRegistry::Register<CustomScrollRectIndex>("CustomScrollRectIndex");
    ComponentRegistry::Register<Mask>("Mask");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    // Driven by the canvas pass and the event system, not by the frame phases. (Button, Slider and
    // ScrollRect have frame work; a type given Start, Update or LateUpdate must leave this list.)
    for (std::type_index t :
         {std::type_index(typeid(RectTransform)), std::type_index(typeid(Canvas)),
          std::type_index(typeid(CanvasScaler)), std::type_index(typeid(CanvasGroup)),
          std::type_index(typeid(GraphicRaycaster)), std::type_index(typeid(Image)),
          std::type_index(typeid(Text)), std::type_index(typeid(EventTrigger)), std::type_index(typeid(Mask)),
          std::type_index(typeid(RectMask2D)), std::type_index(typeid(HorizontalLayoutGroup)),
          std::type_index(typeid(VerticalLayoutGroup)), std::type_index(typeid(GridLayoutGroup)),
          std::type_index(typeid(ContentSizeFitter)), std::type_index(typeid(LayoutElement)),
          std::type_index(typeid(EventSystem)), std::type_index(typeid(CustomScrollRectIndex))})
        Scene::SkipInFramePhases(t);
}

namespace {
std::vector<Canvas*> DrawingCanvases() {
    std::vector<Canvas*> out;
    // A canvas that doesn't draw its own list is left out here, and so is one already being
    // destroyed, which could otherwise leave its pointer in the result.
    for (Canvas* c : Canvas::All())
        if (c->IsActiveAndEnabled() && !c->IsDestroying() && c->DrawsOwnList()) out.push_back(c);
    return out;
}
}  // namespace

void UpdateCanvases() {
    std::vector<Canvas*> canvases = DrawingCanvases();
    // Roots first: they lay out everything below them, nested canvases included.
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) c->Rebuild();
    // Canvas::All() is not relied on to put parents first. In a single pass a nested canvas could
    // be rebuilt on rects that its root has yet to lay out.
    for (Canvas* c : canvases)
        if (!c->isRootCanvas()) c->Rebuild();
}

void CollectDrawListPointers(std::vector<const CanvasDraw*>& out) {
    out.clear();
    std::vector<Canvas*> canvases = DrawingCanvases();
    // The sort values are read once per canvas, so the comparison doesn't have to work out the
    // hierarchy order again for each pair.
    struct Item {
        Canvas* canvas;
        bool world;
        int order;
        std::vector<int> key;
    };
    std::vector<Item> items;
    for (Canvas* c : canvases) items.push_back({c, c->IsWorldSpace(), c->sortingOrder, c->HierarchyOrder()});
    // World space outranks the sorting order: a world canvas with order 5 still comes before an
    // overlay canvas with order 0. Keys compare element by element, so {0, 2} comes before {0, 2,
    // 1}, and that before {1}.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.world != b.world) return a.world;  // world-space canvases are drawn with the 3D scene, first
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    // A CanvasDraw starts with a null canvas, so a list that no rebuild has filled yet is skipped.
    // The pointers lead into the canvases themselves, which keep ownership.
    for (const Item& it : items)
        if (it.canvas->drawList().canvas) out.push_back(&it.canvas->drawList());
}

int InstallUiStage() {
    return Runtime::AddStage(FrameStage::Render, [] { UpdateCanvases(); });
}

void CollectDrawLists(std::vector<CanvasDraw>& out) {
    std::vector<const CanvasDraw*> ptrs;
    CollectDrawListPointers(ptrs);
    out.clear();
    out.reserve(ptrs.size());
    // This copies the vertices, indices and commands, but the commands still point at the same
    // textures and sprites, so those have to outlive the copy.
    for (const CanvasDraw* d : ptrs) out.push_back(*d);
}

}  // namespace engine::ui
