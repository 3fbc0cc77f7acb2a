/*
 * Ties a collider's lifetime to the physics registry: enabling adds it, disabling removes it and
 * tells trigger exits, and destruction removes it silently. Ray casts and body lookups work from
 * the current transform, with the subclass supplying the world shape.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
uint32_t NextColliderId() {
    // Two ids are packed into one 64-bit pair key, so they must stay unique and fit in 32 bits.
    static uint32_t next = 1;
    return next++;
}
}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

Collider::Collider() : id_(NextColliderId()) {}

// A collider torn down without OnDisable (scene teardown) must not stay in the registry.
Collider::~Collider() { Physics::Remove(this, false); }

int Collider::layer() const { return gameObject().layer(); }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    WorldShape shape = GetWorldShape();
    // A shape with NaN or infinite placement cannot be hit. On any miss, hit keeps its former
    // contents.
    if (!shape.IsFinite()) return false;
    float t;
    Vec3 n;
    if (!shape.Raycast(ray, maxDistance, t, n)) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    return true;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search begins at the collider's own object, so a body there wins over one on a parent.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::Load(FieldReader& fields) {
    isTrigger = fields.Bool("isTrigger", isTrigger);
    center = fields.Vector3("center", center);
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        fields.BadValue("center", "is not a finite vector; using 0");
        center = Vec3(0.0f);
    }
    // Without the field, the current enabled state is left alone.
    if (fields.Has("enabled")) SetEnabled(fields.Bool("enabled", true));
}

void Collider::OnEnable() { Physics::Add(this); }
void Collider::OnDisable() { Physics::Remove(this, true); }

}  // namespace engine
