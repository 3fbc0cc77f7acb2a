#pragma once
// ZoGraphicRaycaster: the canvases' pointer hit test. Like the toolkit's graphic raycaster, but it
// reports at most one hit per canvas: the topmost graphic under the pointer (greatest depth). Scene
// geometry in front of the canvas is not considered.

#include <vector>

#include "engine/scene/Camera.h"
#include "engine/ui/GraphicRaycaster.h"

class ZoGraphicRaycaster : public engine::ui::GraphicRaycaster {
public:
    std::string TypeName() const override { return "ZoGraphicRaycaster"; }

    // The event camera; for a world-space canvas without one set, the main camera, kept here once found.
    engine::Ref<engine::Camera> TargetCamera;
    engine::Ref<engine::ui::Canvas> canvas_;  // found when the object wakes
    std::vector<engine::ui::RaycastResult> m_RaycastResults;

    void Raycast(const engine::ui::PointerEventData& data,
                 std::vector<engine::ui::RaycastResult>& out) override;
    engine::ui::Canvas* canvas() const override;

protected:
    void Awake() override;
};
