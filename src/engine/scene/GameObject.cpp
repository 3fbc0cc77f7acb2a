/*
 * Builds an object around its own Transform, takes in components and keeps the active state of a
 * hierarchy current. Attach gets a component its order from the Scene before settling its enabled
 * state; RefreshHierarchyActive carries a change of the active flag down to components and
 * children.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->order_ = 0;
    // Put in directly rather than through Attach, so the Transform is not registered with the
    // scene and keeps order 0, below the numbers Register gives out from 1.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() { Kill(); }

bool GameObject::survivesLoad() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ComponentsChanged();
    if (!rectComponent_) rectLookedUp_ = false;
    scene_->Register(raw);
    if (destroyRequested_) raw->destroyRequested_ = true;
    raw->RefreshEnabledState();
}

void GameObject::RefreshHierarchyActive() {
    Transform* parent = transform_->parent();
    bool now = activeSelf_ && (parent ? parent->gameObject().activeInHierarchy_ : true);
    // Unchanged here means nothing to pass on: switching on a child of an inactive parent stops at
    // this line.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Callbacks may add components or children: walk by index over what exists now.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabledState();
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        // A callback may have moved the child to another parent, and SetParent has then refreshed
        // it there.
        if (child->parent() == transform_) child->gameObject().RefreshHierarchyActive();
    }
}

}  // namespace engine
