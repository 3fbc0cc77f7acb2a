#pragma once
// GraphicRaycaster: finds the graphics of its canvas under a screen point (rect, clip rects and canvas
// groups honoured; `raycastTarget` graphics only), topmost first. World-space canvases are met by the
// event camera's ray (the main camera unless a subclass names another). Subclasses may filter the hits
// (one hit per canvas, for example).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

class BaseRaycaster : public Component {
public:
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) = 0;
    virtual Canvas* canvas() const { return nullptr; }
    // Every enabled raycaster.
    static const std::vector<BaseRaycaster*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class GraphicRaycaster : public BaseRaycaster {
public:
    std::string TypeName() const override { return "GraphicRaycaster"; }
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
    Canvas* canvas() const override;
    void Load(FieldReader& fields) override;
    // The camera whose rays meet a world-space canvas; null: no hits there.
    virtual Camera* eventCamera();

protected:
    // Every graphic hit, topmost (greatest depth) first.
    void CollectHits(Vec2 screen, std::vector<RaycastResult>& out);
};

// A ray from the main camera through a screen point (false without a camera).
bool ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction);
// The same from a given camera (false when it is null).
bool ScreenPointToRay(const Camera* camera, Vec2 screen, Vec3& origin, Vec3& direction);

}  // namespace engine::ui
