#pragma once
// Registers the physics components by name so that prefabs can carry them: "BoxCollider",
// "SphereCollider", "CapsuleCollider", "Rigidbody".

namespace engine {
void RegisterPhysicsComponents();
}
