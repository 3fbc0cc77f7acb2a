#pragma once
// GameObject: a named scene object with its own active flag, tag, layer, a Transform and components.
// Objects are owned by the Scene; hold them through Ref<GameObject>.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Setting the value it already has raises nothing.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    bool IsDestroying() const { return destroyRequested_; }
    bool survivesLoad() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already built component (the prefab loader uses this).
    Component* AddComponent(std::unique_ptr<Component> component);

    // Each kind asked for is looked up once and kept until a component comes or goes: per-frame passes ask
    // the same objects for the same kinds again and again.
    template <class T>
    T* GetComponent() const {
        const void* key = &kTypeKey<T>;
        if (lookupRevision_ != componentsRevision_) {
            lookups_.clear();
            lookupRevision_ = componentsRevision_;
        } else {
            for (const Lookup& l : lookups_)
                if (l.key == key) return static_cast<T*>(l.found);
        }
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = t;
                break;
            }
        lookups_.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // A look-up kept for the UI's per-frame passes: the component that gives this object its rectangle.
    // `rectLookedUp`: the value is known (null then means there is none); adding a component forgets a
    // known null.
    Component* rectComponent() const { return rectComponent_; }
    bool rectLookedUp() const { return rectLookedUp_; }
    void SetRectComponent(Component* c, bool lookedUp = true) {
        rectComponent_ = c;
        rectLookedUp_ = lookedUp;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy below (and including) this object and raises the notifications.
    void RefreshHierarchyActive();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    template <class T>
    static constexpr char kTypeKey = 0;  // its address names the kind T
    struct Lookup {
        const void* key;
        void* found;  // a T*, null when there is none
    };
    // Changes whenever a component is added, destroyed or removed.
    void ComponentsChanged() { ++componentsRevision_; }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool persistent_ = false;  // survives scene loads (roots only)
    Transform* transform_ = nullptr;
    Component* rectComponent_ = nullptr;  // before components_: still there while they are destroyed
    bool rectLookedUp_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsRevision_ = 0;
    mutable uint32_t lookupRevision_ = 0;
    mutable std::vector<Lookup> lookups_;
};

}  // namespace engine
