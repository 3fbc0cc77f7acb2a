/*
 * Keeps the physics system's list of bodies in step with this component's lifetime.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void Rigidbody::Load(FieldReader& fields) {
    isKinematic = fields.Bool("isKinematic", isKinematic);
    useGravity = fields.Bool("useGravity", useGravity);
}

// Covers a body destroyed without OnDisable, whose pointer would otherwise stay registered.
Rigidbody::~Rigidbody() { Physics::RemoveBody(this); }

void Rigidbody::OnEnable() { Physics::AddBody(this); }
void Rigidbody::OnDisable() { Physics::RemoveBody(this); }

}  // namespace engine
