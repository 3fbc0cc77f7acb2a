#pragma once
// SingletonMonoBehavior<T>: a singleton behaviour that lives on a scene object. Instance() finds the
// object in the scene, or creates one named after the type; a second instance destroys itself.

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Scene.h"

template <class T>
class SingletonMonoBehavior : public engine::Component {
public:
    static T* Instance() {
        if (T* cur = slot_.Get(); cur && !cur->IsDestroying()) return cur;
        engine::Scene& scene = engine::Scene::Current();
        T* found = scene.FindObjectOfType<T>();
        if (!found) {
            // Built inactive so that the new behaviour's creation step already sees itself as the instance.
            engine::GameObject* go = scene.CreateObject(engine::TypeNameOf<T>());
            go->SetActive(false);
            found = go->AddComponent<T>();
            slot_ = found;
            go->SetActive(true);
        }
        slot_ = found;
        return found;
    }
    static bool HasInstance() { return slot_.Get() != nullptr; }

protected:
    void Awake() override { CreationStep(); }

    // Runs when the behaviour is created. The first instance wins; later ones remove themselves.
    virtual void CreationStep() {
        T* instance = Instance();
        if (instance != static_cast<T*>(this)) {
            engine::Log::Warning("has instance destory " + engine::TypeNameOf<T>());
            gameObject().scene().Destroy(this);
            gameObject().scene().Destroy(&gameObject());
        }
    }

private:
    static inline engine::Ref<T> slot_;
};
