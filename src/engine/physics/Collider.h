#pragma once
// Collider: a volume on a scene object that ray casts can hit and trigger volumes can sense. Enabled
// colliders on objects active in the hierarchy take part; the object's layer is the collider's layer.
// There are no dynamics: colliders never push each other.

#include <cstdint>

#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};  // local offset of the volume

    Collider();
    ~Collider() override;

    int layer() const;
    // Unique for the life of the process; orders trigger pairs.
    uint32_t id() const { return id_; }
    // The volume in world space, as placed right now.
    WorldShape GetWorldShape() const { return PlacedShape(); }
    Bounds bounds() const { return GetWorldShape().bounds(); }
    // The same, kept by the collider until its placement or its fields change; with its bounds and
    // whether it is finite, worked out once per change (the trigger step reads them every frame).
    virtual const WorldShape& PlacedShape() const = 0;
    const Bounds& placedBounds() const { return placedBounds_; }  // valid after PlacedShape()
    bool placedFinite() const { return placedFinite_; }           // valid after PlacedShape()
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    // The rigidbody on this object or the nearest ancestor that has one, or null.
    Rigidbody* attachedRigidbody() const;

    // "isTrigger", "center", "enabled"; shapes add their own fields.
    void Load(FieldReader& fields) override;

protected:
    // Subclasses call this whenever they work out their shape anew.
    void Placed(const WorldShape& shape) const {
        placedBounds_ = shape.bounds();
        placedFinite_ = shape.IsFinite();
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    uint32_t id_;
    int slot_ = -1;  // index among the enabled colliders, -1 when not registered
    bool reportedBadShape_ = false;
    mutable Bounds placedBounds_{};
    mutable bool placedFinite_ = false;
    // The object of the rigidbody this collider belongs to, as last looked up: kept until the hierarchy or
    // the set of bodies changes.
    GameObject* bodyObject_ = nullptr;
    uint64_t bodyHierarchy_ = 0, bodyRevision_ = 0;
};

}  // namespace engine
