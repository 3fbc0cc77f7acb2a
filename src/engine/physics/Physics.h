#pragma once
// Physics: queries over the enabled colliders of the scene (ray casts, box overlaps, camera rays) and the
// trigger step that raises enter / exit events. Colliders register themselves while enabled.
//
// Trigger events fire for pairs of overlapping colliders where at least one is a trigger and at least one
// belongs to a rigidbody. A collider that is disabled, deactivated or destroyed leaves every volume it was
// in at that moment. Main thread only.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera;
class Rigidbody;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit of a ray (direction need not be unit length) over enabled colliders on `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = 0xFFFFFFFFu, bool hitTriggers = true);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit, bool hitTriggers = true);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = 0xFFFFFFFFu, bool hitTriggers = true);
    // Enabled colliders on `layerMask` overlapping the oriented box.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation, uint32_t layerMask = 0xFFFFFFFFu,
                                             bool hitTriggers = true);
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                         uint32_t layerMask = 0xFFFFFFFFu, bool hitTriggers = true);

    // Camera rays. Viewport points run 0..1 from the bottom-left corner; screen points are pixels from the
    // bottom-left corner of a screen of `screenSize`. The ray starts on the near plane.
    static Ray ViewportPointToRay(const Camera& camera, const Vec2& viewportPoint, float aspect);
    static Ray ScreenPointToRay(const Camera& camera, const Vec2& screenPoint, const Vec2& screenSize);
    // What a tap at `screenPoint` reaches: the nearest hit within the camera's far plane.
    static bool ScreenRaycast(const Camera& camera, const Vec2& screenPoint, const Vec2& screenSize,
                              RaycastHit& hit, uint32_t layerMask = 0xFFFFFFFFu);

    // Frame step: finds the overlapping trigger pairs and raises enter / exit on their listeners.
    static void StepTriggers();

    // Enabled colliders, in no particular order.
    static const std::vector<Collider*>& Colliders();
    // Pairs currently inside each other.
    static size_t TriggerPairCount();
    // The object of the enabled rigidbody on `collider`'s object or its nearest ancestor that has one, or
    // null; kept per collider until the hierarchy or the set of bodies changes.
    static GameObject* BodyObjectOf(Collider* collider);

private:
    friend class Collider;
    friend class Rigidbody;
    static void Add(Collider* collider);
    // `notify`: raise exits for the volumes the collider was in.
    static void Remove(Collider* collider, bool notify);
    static void AddBody(Rigidbody* body);
    static void RemoveBody(Rigidbody* body);
};

}  // namespace engine
