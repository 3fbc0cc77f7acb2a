#pragma once
// CanvasDrawData: what the renderer needs to draw one canvas — triangles with a texture per command and
// an optional clip rectangle. The UI toolkit fills these each frame; the renderer draws the 3D scene,
// then world-space canvases inside it, then overlay canvases by sort order.
//
// Overlay canvases: positions in pixels, origin at the bottom-left corner, y up, z ignored.
// World-space canvases: positions in the canvas's own units, placed by `model` into the world.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct CanvasVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct CanvasCommand {
    const Texture* texture = nullptr;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    // Pixels, bottom-left origin (overlay canvases only).
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct CanvasDrawData {
    int sortOrder = 0;
    bool worldSpace = false;
    Mat4 model{1.0f};
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<CanvasCommand> commands;
};

}  // namespace engine
