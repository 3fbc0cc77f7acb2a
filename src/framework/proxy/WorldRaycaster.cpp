/*
 * Turns a screen position into a ray from the main camera and hands each collider it meets to the
 * event system as a world-space hit. Connect installs the callback and Disconnect replaces it with
 * none.
 */
#include "framework/proxy/WorldRaycaster.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Tallow {

void WorldRaycaster::Connect() {
    engine::ui::EventSystem::SetWorldRaycaster(
        [](engine::Vec2 screen, std::vector<engine::ui::RaycastResult>& hits) {
            // The camera and screen size are looked up for each cast, so a camera change after
            // Connect needs no new call.
            engine::Camera* camera = engine::Camera::main();
            if (!camera) return;
            const engine::Vec2 size(static_cast<float>(engine::Screen::width()),
                                    static_cast<float>(engine::Screen::height()));
            // A window without area gives no usable ray, so no hits are added.
            if (size.x <= 0 || size.y <= 0) return;
            const engine::Ray ray = engine::Physics::ScreenPointToRay(*camera, screen, size);
            for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, camera->farClip)) {
                if (!hit.collider) continue;
                engine::ui::RaycastResult r;
                r.gameObject = &hit.collider->gameObject();
                r.distance = hit.distance;
                r.screenPosition = screen;
                r.worldPosition = hit.point;
                r.worldSpace = true;
                hits.push_back(r);
            }
        });
}

void WorldRaycaster::Disconnect() { engine::ui::EventSystem::SetWorldRaycaster(nullptr); }

}  // namespace Tallow
