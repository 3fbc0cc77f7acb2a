/*
 * Collects the parts of a worker figure by component search and child name, then passes animation
 * calls on to its animator. The constructor does every lookup once and the other methods use the
 * stored references. A null figure leaves them all empty, while a missing child is logged and only
 * what depends on it stays empty.
 */
#include "workers/PeopleViewProxy.h"

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

PeopleViewProxy::PeopleViewProxy(engine::GameObject* go) {
    if (!go) return;
    gameObject = go;
    animator = go->GetComponentInChildren<engine::Animator>(true);
    int layer = engine::Layers::NameToLayer("People");
    // An unknown layer gives -1, which must not reach MaskOf; the mask is then 0 and the collider
    // keeps its own layer.
    layerMask = layer >= 0 ? static_cast<int>(engine::Layers::MaskOf(layer)) : 0;
    auto child = [go](const char* name) {
        engine::Transform* t = go->transform().Find(name);
        if (!t) engine::Log::Error("PeopleViewProxy: \"" + go->name() + "\" has no child " + name);
        return t;
    };
    if (engine::Transform* col = child("PeopleCol")) {
        objPeopleCol = &col->gameObject();
        if (layer >= 0) col->gameObject().SetLayer(layer);
        auto* capsule = col->gameObject().GetComponent<engine::CapsuleCollider>();
        capsuleCollider = capsule ? capsule : col->gameObject().AddComponent<engine::CapsuleCollider>();
        // A Rigidbody already on the collider keeps its settings; only one added here is made
        // kinematic.
        if (!col->gameObject().GetComponent<engine::Rigidbody>())
            col->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    transShadow = child("shadow");
    transTrail = child("Trail");
    if (engine::Transform* c = child("Complete"))
        parComplete = c->gameObject().GetComponent<engine::ParticleSystem>();
}

void PeopleViewProxy::SetTrigger(const std::string& name) {
    if (!animator) return;
    animator->SetTrigger(name);
    // A zero-length step lets the animator take up the trigger now without moving the animation
    // forward in time.
    if (gameObject && gameObject->activeInHierarchy()) animator->Advance(0.0f);
}

void PeopleViewProxy::ReSetTrigger(const std::string& name) {
    if (animator) animator->ResetTrigger(name);
}

void PeopleViewProxy::Rebind() {
    if (animator) animator->Rebind();
}

void PeopleViewProxy::SetBool(const std::string& name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void PeopleViewProxy::SetFloat(const std::string& name, float value) {
    if (animator) animator->SetFloat(name, value);
}

void PeopleViewProxy::SetSpeed(float speed) {
    if (animator) animator->speed = speed;
}
