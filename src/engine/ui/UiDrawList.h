#pragma once
// UiDrawList: the draw data the UI toolkit produces for every canvas each frame, for the renderer to draw
// after the 3D scene. The UI never touches the GPU; the renderer reads these lists and uploads textures
// whose `version` changed since it last saw them.
//
// Coordinates:
//   Overlay canvases: positions in screen pixels, origin at the bottom-left corner, y up (as Input).
//   World-space canvases: positions in the canvas's local units; `model` places them in the world.
// Clip rectangles are in the same space as the positions of their canvas. Geometry outside a clip
// rectangle is already dropped or cut on the CPU where it is an axis-aligned quad, so a renderer that
// cannot scissor (world-space canvases) still draws almost right; overlay renderers should scissor.
//
// Frame use: call UpdateCanvases() once after LateUpdate (layout, geometry), then CollectDrawLists()
// (engine/ui/Ui.h).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Asset;
}

namespace engine::ui {

enum class PixelFormat : int32_t { A8 = 0, RGBA8 = 1 };

// A CPU image owned by the UI module (glyph atlas pages). Rows top first. A8 pixels are coverage: the
// renderer samples them as (1, 1, 1, a) so the vertex colour tints glyphs.
struct UiTexture {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::A8;
    std::vector<uint8_t> pixels;  // width * height * (1 or 4)
    uint64_t version = 1;         // goes up on every change
    uint64_t id = 0;              // stable and unique per texture for the process
};

struct UiVertex {
    Vec2 position;
    Vec2 uv;  // 0..1, v = 0 at the top row of the texture
    Color color;
};

// One run of triangles with one texture and one clip state.
struct UiDrawCommand {
    // At most one of these is set; both null means plain white (colour only).
    const UiTexture* texture = nullptr;  // a glyph atlas page
    const Asset* sprite = nullptr;       // a sprite asset loaded through AssetStore (the renderer's type)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // lower-left corner and size
};

struct CanvasDraw {
    const void* canvas = nullptr;  // identity of the source canvas, for caching
    int sortOrder = 0;
    bool worldSpace = false;
    Mat4 model{1.0f};                       // world-space canvases: canvas-local units to world
    int screenWidth = 0, screenHeight = 0;  // overlay canvases: the pixel space of the positions
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, indexing `vertices`
    std::vector<UiDrawCommand> commands;
};

}  // namespace engine::ui
