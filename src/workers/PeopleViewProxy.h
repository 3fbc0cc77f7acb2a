#pragma once
// The body of a worker figure: its animator, collider, shadow, trail and completion particles, and the
// small marker components that name the hand and the backpack inside the figure.

#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class WorkerView;

class PeopleViewProxy {
public:
    explicit PeopleViewProxy(engine::GameObject* gameObject);

    // Each does nothing without an animator. A trigger shows at once on an active figure.
    void SetTrigger(const std::string& name);
    void ReSetTrigger(const std::string& name);
    void Rebind();
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetSpeed(float speed);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> gameObject;
    int layerMask = 0;
    engine::Ref<engine::GameObject> objPeopleCol;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::Transform> transShadow;
    engine::Ref<engine::Transform> transTrail;
    engine::Ref<engine::ParticleSystem> parComplete;
};

// The scene-side back reference from a figure to its worker.
class WorkerViewMono : public engine::Component {
public:
    std::string TypeName() const override { return "WorkerViewMono"; }
    void SetView(WorkerView* view) { workerView = view; }
    WorkerView* workerView = nullptr;
};

class HandProxy : public engine::Component {
public:
    std::string TypeName() const override { return "HandProxy"; }
};

class BackpackProxy : public engine::Component {
public:
    std::string TypeName() const override { return "BackpackProxy"; }
};
