#include "framework/window/ZoGraphicRaycaster.h"

#include "engine/ui/Canvas.h"

void ZoGraphicRaycaster::Awake() { canvas_ = GetComponent<engine::ui::Canvas>(); }

engine::ui::Canvas* ZoGraphicRaycaster::canvas() const {
    if (auto* c = canvas_.Get()) return c;
    return GetComponent<engine::ui::Canvas>();
}

void ZoGraphicRaycaster::Raycast(const engine::ui::PointerEventData& data,
                                 std::vector<engine::ui::RaycastResult>& out) {
    engine::ui::Canvas* c = canvas();
    if (c && c->IsWorldSpace() && !TargetCamera) TargetCamera = engine::Camera::main();
    m_RaycastResults.clear();
    CollectHits(data.position, m_RaycastResults);
    if (m_RaycastResults.empty()) return;
    // Hits come topmost first; equal depths cannot occur within one canvas's draw order.
    engine::ui::RaycastResult best = m_RaycastResults.front();
    best.index = static_cast<int>(out.size());
    out.push_back(best);
}
