#pragma once
// Scene: owns every scene object, runs the Update / LateUpdate phases in creation order, removes
// destroyed objects at the end of the frame, and keeps the objects marked to survive scene loads.

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
public:
    // The one scene of the process.
    static Scene& Current();

    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object, a root or the last child of `parent`.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: the object (with its children) or component goes away at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once; never call from inside the object's own callbacks.
    void DestroyImmediate(GameObject* object);
    // The root of `object` survives UnloadNonPersistent.
    void DontDestroyOnLoad(GameObject* object);
    // Scene switch: destroys at once every root not marked to survive.
    void UnloadNonPersistent();
    // Destroys everything at once (shutdown, tests).
    void Clear();

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // "/A/B/C": a path from a root. A plain name: the first active object of that name, roots first.
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive); t && !t->IsDestroying()) return t;
        return nullptr;
    }

    // A component type without Start, Update or LateUpdate: the frame phases pass its objects by. Only
    // exactly this type: a type derived from it (which may add them) runs as usual.
    static void SkipInFramePhases(std::type_index type);

    // Frame phases.
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void Register(Component* component);
    void MarkDestroy(GameObject* object);
    void DestroyNow(std::vector<GameObject*> objects);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void RemoveRoot(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> behaviours_;  // creation order
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    uint64_t nextOrder_ = 1;
    bool clearing_ = false;
};

}  // namespace engine
