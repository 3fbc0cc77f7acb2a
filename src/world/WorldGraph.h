#pragma once
// WorldGraph: how the world views reach the walkable grid: waiting for start-up to finish before any
// graph work, updates inside a box followed by RefreshAgent, and the world box of a renderer.

#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/routine/Routine.h"

namespace engine {
class MeshRenderer;
}

class WorldGraph {
public:
    // Start-up has finished (Launch.isAllInit).
    static bool IsAllInit();
    // Waits in 0.2 s steps until start-up has finished, then one frame more.
    static engine::Routine WaitAllInit();
    // After that wait: updates the grid inside every box, then sends RefreshAgent when asked.
    static void UpdateGraphLater(std::vector<engine::Bounds> boxes, bool refreshAgent);
    // The renderer's mesh box in world space.
    static engine::Bounds RendererBounds(const engine::MeshRenderer& renderer);
};
