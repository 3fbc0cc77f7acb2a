#pragma once
// Component: a behaviour attached to a scene object, with the lifecycle Unity developers expect:
// Awake once when the object is first active in the hierarchy; OnEnable / OnDisable on every change of
// active-and-enabled; Start before the first Update (never for one destroyed before it); Update and
// LateUpdate each frame while active and enabled; OnDestroy once. Routines started on a component stop
// when it is disabled or destroyed; routines run elsewhere on its behalf stop when it is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    // Destroy was requested; the component goes away at the end of the frame.
    bool IsDestroying() const { return destroyRequested_; }
    // The component type's registered name ("MeshRenderer"); plain type name when unregistered.
    virtual std::string TypeName() const;

    // A component of kind T on the same object, or null.
    // (The object's kept look-ups; G only defers the use of GameObject until it is complete.)
    template <class T, class G = GameObject>
    T* GetComponent() const {
        return gameObject_ ? static_cast<const G*>(gameObject_)->template GetComponent<T>() : nullptr;
    }

    // Timed routines owned by this component.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    // Runs on this component on behalf of `subject`: it also stops when `subject` is destroyed.
    RoutineHandle StartCoroutineFor(const Component* subject, Routine routine, std::string name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const Routine& routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Reads the component's fields from a prefab; the default reads nothing.
    virtual void Load(FieldReader& fields) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    const std::vector<std::unique_ptr<Component>>& SiblingComponents() const;
    void RefreshEnabledState();  // raises Awake / OnEnable / OnDisable as needed
    void RunDestroy();           // OnDisable, OnDestroy, stop routines

    GameObject* gameObject_ = nullptr;
    uint64_t order_ = 0;  // creation order: the update order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable was raised without a matching OnDisable
    bool destroyRequested_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
