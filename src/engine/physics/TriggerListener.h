#pragma once
// TriggerListener: implemented by components that want to hear when a collider enters or leaves a trigger
// volume. Events reach the listeners on the collider's own object and on the object of its rigidbody.
//
//     class Door : public engine::Component, public engine::TriggerListener {
//         void OnTriggerEnter(engine::Collider& other) override { ... }
//     };

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

}  // namespace engine
