#pragma once
// ZoGraphicRaycaster: the canvases' pointer hit test. Like the toolkit's graphic raycaster, but it
// reports at most one hit per canvas: the topmost graphic under the pointer (greatest depth). Scene
// geometry in front of the canvas is not considered. Its event camera is the one its asset names
// ("TargetCamera": an object name or "/"-path from a scene root), else the canvas's usual one.

#include <string>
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
    engine::Camera* eventCamera() override;
    void Load(engine::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    // The object the asset names as event camera; looked up when first needed, since the camera may be
    // created after the canvas.
    std::string targetCameraPath_;
    std::string where_;
    bool reportedMissing_ = false;
};
