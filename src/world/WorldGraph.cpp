/*
 * Delays walkable-grid work until start-up is over and computes world boxes for renderers.
 * UpdateGraphLater hands its boxes to a coroutine that waits through WaitAllInit, updates the
 * active graph box by box and only then sends RefreshAgent.
 */
#include "world/WorldGraph.h"

#include "engine/nav/Navigation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Transform.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/Launch.h"
#include "framework/msg/Send.h"

bool WorldGraph::IsAllInit() { return Launch::HasInstance() && Launch::Instance()->isAllInit; }

engine::Routine WorldGraph::WaitAllInit() {
    while (!IsAllInit()) co_await engine::Wait(0.2f);
    // The extra frame is taken even when start-up finished long ago, so callers never see the grid
    // change within their own call.
    co_await engine::NextFrame();
}

namespace {

engine::Routine UpdateRoutine(std::vector<engine::Bounds> boxes, bool refreshAgent) {
    co_await WorldGraph::WaitAllInit();
    for (const engine::Bounds& b : boxes)
        if (b.IsValid()) engine::Navigation::Active().UpdateGraph(b);
    if (refreshAgent) Send::SendMsg(SendType::RefreshAgent);
}

}  // namespace

void WorldGraph::UpdateGraphLater(std::vector<engine::Bounds> boxes, bool refreshAgent) {
    // The boxes move into the coroutine's by-value parameter because it runs on after the caller
    // has returned.
    CoDelegator::Coroutine(UpdateRoutine(std::move(boxes), refreshAgent));
}

engine::Bounds WorldGraph::RendererBounds(const engine::MeshRenderer& renderer) {
    auto& r = const_cast<engine::MeshRenderer&>(renderer);
    const auto& mesh = r.mesh();
    // A renderer without a mesh counts as a unit cube around its origin.
    engine::Vec3 lo = mesh ? mesh->boundsMin : engine::Vec3(-0.5f);
    engine::Vec3 hi = mesh ? mesh->boundsMax : engine::Vec3(0.5f);
    const engine::Transform& t = r.transform();
    engine::Bounds out;
    bool first = true;
    // All eight corners are needed because a rotated box can have its world extremes at any of
    // them. The bits of i pick the sides: 5 takes hi.x, lo.y and hi.z.
    for (int i = 0; i < 8; ++i) {
        engine::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        engine::Vec3 w = t.TransformPoint(corner);
        // The first corner seeds the box; starting from a default box could wrongly pull its own
        // values into the result.
        if (first) {
            out.min = out.max = w;
            first = false;
        } else {
            out.Encapsulate(w);
        }
    }
    return out;
}
