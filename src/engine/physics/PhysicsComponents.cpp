/*
 * Makes the three collider types and the rigidbody available to prefabs by name, then takes the
 * same four types out of the scene's per-frame phases.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

void RegisterPhysicsComponents() {
    // Each type registered here also has its type_index in the loop below, so the two lists must
    // stay in step.
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    // Stepped by the physics stage, not by the frame phases.
    for (std::type_index t : {std::type_index(typeid(BoxCollider)), std::type_index(typeid(SphereCollider)),
                              std::type_index(typeid(CapsuleCollider)), std::type_index(typeid(Rigidbody))})
        Scene::SkipInFramePhases(t);
}

}  // namespace engine
