/*
 * Owns the objects in a map keyed by their address, while the root list, the children lists and
 * the list of components with frame work hold plain pointers into it. Destroy only marks and
 * queues; FlushDestroyed later empties the queues, and DestroyNow does the removal for it as well
 * as for the immediate calls. RunUpdate is what starts a component, so RunLateUpdate passes over
 * those it has not reached yet. Every plain pointer has to leave its list before the object behind
 * it is freed.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"

namespace engine {

Scene& Scene::Current() {
    // Never destroyed: the game clears it at shutdown, while everything it may call is still alive.
    static auto* scene = new Scene();
    return *scene;
}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    objects_.emplace(go, std::move(owned));
    if (parent) {
        // Linked before the refresh below, which reads the parent's active state.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        roots_.push_back(go);
    }
    // Starting from false makes the refresh see a change and notify the components; under an
    // inactive parent the object simply stays inactive.
    go->activeInHierarchy_ = false;
    go->RefreshHierarchyActive();
    return go;
}

namespace {
std::unordered_set<std::type_index>& Passive() {
    static std::unordered_set<std::type_index> types{typeid(Camera), typeid(Light)};
    return types;
}
}  // namespace

// Register consults the set when a component is attached, so a type has to be named before its
// first component: those already in behaviours_ stay there.
void Scene::SkipInFramePhases(std::type_index type) { Passive().insert(type); }

void Scene::Register(Component* component) {
    // Types without frame work get a number too, so the order covers every attached component.
    component->order_ = nextOrder_++;
    // Most components of a scene (rects, images, texts, meshes, colliders) have no frame work: the
    // phases need not visit them each frame.
    if (Passive().count(typeid(*component))) return;
    behaviours_.push_back(component);
}

void Scene::AddRoot(GameObject* object, int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(object);
    else
        roots_.insert(roots_.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) { std::erase(roots_, object); }

void Scene::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children()) CollectSubtree(&child->gameObject(), out);
}

void Scene::MarkDestroy(GameObject* object) {
    object->destroyRequested_ = true;
    for (auto& c : object->components_) c->destroyRequested_ = true;
    for (Transform* child : object->transform().children()) MarkDestroy(&child->gameObject());
}

void Scene::Destroy(GameObject* object) {
    // The map is searched by address before the flag is read. A child of an object already marked
    // carries the mark itself and is not queued again.
    if (!object || !objects_.count(object) || object->destroyRequested_) return;
    MarkDestroy(object);
    pendingObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a Transform is not allowed; destroy its object instead");
        return;
    }
    component->destroyRequested_ = true;
    pendingComponents_.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || !objects_.count(object)) return;
    MarkDestroy(object);
    DestroyNow({object});
}

// Works in fixed steps: collect the subtrees, run the callbacks, deal with late arrivals, unlink
// from what survives, then free. The callbacks can therefore still reach parents, children and
// sibling components.
void Scene::DestroyNow(std::vector<GameObject*> tops) {
    std::vector<GameObject*> all;
    for (GameObject* top : tops) {
        if (!objects_.count(top)) continue;
        // A top already inside another collected subtree is covered by it.
        if (std::find(all.begin(), all.end(), top) != all.end()) continue;
        CollectSubtree(top, all);
    }
    // Notifications first, while the whole tree is still intact.
    for (GameObject* go : all)
        for (size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->RunDestroy();
    // Objects created by those callbacks under a dying parent die too.
    std::vector<GameObject*> extra;
    for (GameObject* go : all)
        for (Transform* c : go->transform().children())
            if (std::find(all.begin(), all.end(), &c->gameObject()) == all.end())
                extra.push_back(&c->gameObject());
    if (!extra.empty()) {
        for (GameObject* e : extra) MarkDestroy(e);
        // The inner call also takes the extras out of their parents' children lists, so the dying
        // trees hold no pointers to freed objects when the steps below walk on.
        DestroyNow(extra);
    }
    // Must come before the freeing below: the frame phases read every pointer in this list.
    std::erase_if(behaviours_, [](Component* c) { return c->destroyed_; });
    for (GameObject* go : all) {
        // Only links to a surviving parent or to the root list need cutting; links within the
        // dying set vanish with it.
        Transform* t = go->transform_;
        if (t->parent_ && std::find(all.begin(), all.end(), &t->parent_->gameObject()) == all.end())
            std::erase(t->parent_->children_, t);
        if (!t->parent_) RemoveRoot(go);
    }
    for (GameObject* go : all) {
        auto it = objects_.find(go);
        // An object can be listed twice: with tops {child, parent} the child is collected alone
        // and again inside its parent's subtree. The first pass frees it and the second finds no
        // entry.
        if (it == objects_.end()) continue;
        // Taken out of the map before it is destroyed, so destructors that ask the scene find the
        // object already gone.
        auto owned = std::move(it->second);
        objects_.erase(it);
        // All tokens expire before the first component is freed, so a Ref to a sibling component
        // reads as null during destruction.
        for (auto& c : owned->components_) c->Kill();
        owned.reset();
    }
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform().root()->gameObject().persistent_ = true;
}

void Scene::UnloadNonPersistent() {
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
        if (!root->persistent_) doomed.push_back(root);
    // All are marked before the first callback runs, so a callback in one tree can already tell
    // that the others are going.
    for (GameObject* go : doomed) MarkDestroy(go);
    DestroyNow(doomed);
}

void Scene::Clear() {
    // A callback run by the teardown may call Clear again; the outer call finishes the work.
    if (clearing_) return;
    clearing_ = true;
    pendingObjects_.clear();
    pendingComponents_.clear();
    // A copy, because DestroyNow edits roots_ as it goes.
    std::vector<GameObject*> all = roots_;
    for (GameObject* go : all) MarkDestroy(go);
    DestroyNow(all);
    // Anything left over (created during teardown) goes without notifications.
    objects_.clear();
    roots_.clear();
    behaviours_.clear();
    clearing_ = false;
}

GameObject* Scene::Find(std::string_view path) const {
    // Only a leading slash makes a path, and a path finds inactive objects too. Without it the
    // whole text is compared as one name, so "A/B" matches an object literally called that.
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots_) {
            // Roots may share a name: when the rest of the path fails under one, the next is
            // tried.
            if (root->name() != rootName || root->IsDestroying()) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    // Breadth first over active objects.
    std::vector<GameObject*> level(roots_.begin(), roots_.end());
    while (!level.empty()) {
        std::vector<GameObject*> next;
        for (GameObject* go : level) {
            // Skipping an inactive object also skips its children, which cannot be active in the
            // hierarchy.
            if (!go->activeInHierarchy() || go->IsDestroying()) continue;
            if (go->name() == path) return go;
            for (Transform* c : go->transform().children()) next.push_back(&c->gameObject());
        }
        level = std::move(next);
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Pushed in reverse, here and for the children, so that popping yields hierarchy order: each
    // parent before its children, siblings first to last.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->activeInHierarchy() && !go->IsDestroying() && go->tag() == tag) out.push_back(go);
        const auto& ch = go->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

void Scene::RunUpdate() {
    // The count is fixed up front: components added during the pass wait for the next frame. The
    // second bound in the loop covers a list that shrinks meanwhile.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->destroyed_ || !c->live_) continue;
        if (!c->started_) {
            // Destroyed before its first frame (a duplicate singleton removes itself in Awake): it never
            // starts, so it leaves no work behind on an object freed at the end of the frame.
            if (c->destroyRequested_) continue;
            c->started_ = true;
            c->Start();
            // Start may have disabled or destroyed the component.
            if (c->destroyed_ || !c->live_) continue;
        }
        // A started component whose destruction is only requested still updates until the flush.
        c->Update();
    }
}

void Scene::RunLateUpdate() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->destroyed_ || !c->live_ || !c->started_) continue;
        c->LateUpdate();
    }
}

// Components go first, then whole objects. After 16 rounds whatever is still queued waits for the
// next call, so callbacks that keep requesting destruction cannot hold up the frame for ever.
void Scene::FlushDestroyed() {
    // Destroy callbacks may request more destruction: repeat until quiet.
    for (int guard = 0; guard < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++guard) {
        // The queues are moved to locals because callbacks push new requests into the members
        // while these are being worked through.
        auto objects = std::move(pendingObjects_);
        auto components = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();
        for (Component* c : components) {
            GameObject* owner = c->gameObject_;
            // A component whose owner is going too is left to DestroyNow, which notifies and frees
            // it with the object.
            if (!owner || !objects_.count(owner) || owner->destroyRequested_) continue;
            c->RunDestroy();
            std::erase_if(behaviours_, [c](Component* b) { return b == c; });
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                auto owned = std::move(*it);
                list.erase(it);
                // Makes GetComponent drop its kept look-ups, which may point at this component.
                owner->ComponentsChanged();
                owned->Kill();
            }
        }
        DestroyNow(objects);
    }
}

}  // namespace engine
