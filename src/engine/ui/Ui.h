#pragma once
// The UI module's frame entry points and component registration.
//
// Each frame, after LateUpdate and before drawing (headless runs too, so that hit tests see the current
// layout): UpdateCanvases(); the renderer then reads CollectDrawLists(). Pointer input reaches the UI
// through EventSystem::PointerDown / PointerMove / PointerUp / Scroll.

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// Registers every UI component type under its prefab name ("Image", "Text", "Button", ...).
void RegisterUiComponents();

// Sizes overlay canvases to the screen, runs layout, places rects and builds every canvas's draw list.
void UpdateCanvases();

// Every active root canvas's draw list, world-space canvases first, then overlay canvases by sort order
// (ties keep hierarchy order). Clears `out` first. The data stays valid until the next UpdateCanvases().
void CollectDrawLists(std::vector<CanvasDraw>& out);

// The same lists as CollectDrawLists, without copying; valid until the next UpdateCanvases().
void CollectDrawListPointers(std::vector<const CanvasDraw*>& out);

// Adds UpdateCanvases to the render stage (add it before the renderer's own render work, in windowed and
// headless runs alike). Returns the stage id.
int InstallUiStage();

// Feeds this frame's touches to the event system: anything with fingerId, position and a phase whose
// values are began 0, moved 1, stationary 2, ended 3, cancelled 4 (the input module's Touch).
template <class TouchList>
void FeedTouches(const TouchList& touches) {
    for (const auto& t : touches) EventSystem::FeedTouch(t.fingerId, t.position, static_cast<int>(t.phase));
}

}  // namespace engine::ui
