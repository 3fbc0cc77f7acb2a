#pragma once
// The UI module's frame entry points and component registration.
//
// Each frame, after LateUpdate and before drawing (headless runs too, so that hit tests see the current
// layout): UpdateCanvases(); the renderer then reads CollectDrawLists(). Pointer input reaches the UI
// through EventSystem::PointerDown / PointerMove / PointerUp / Scroll.

#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// Registers every UI component type under its prefab name ("Image", "Text", "Button", ...).
void RegisterUiComponents();

// Sizes overlay canvases to the screen, runs layout, places rects and builds every canvas's draw list.
void UpdateCanvases();

// The same lists as CollectDrawLists, without copying; valid until the next UpdateCanvases().
void CollectDrawListPointers(std::vector<const CanvasDraw*>& out);

}  // namespace engine::ui
