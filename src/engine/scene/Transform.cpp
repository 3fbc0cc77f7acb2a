/*
 * Stores position, rotation and scale relative to the parent and derives the world values on
 * demand. World() caches the matrix, rotation and scale together, and the getters use that cache
 * while the epoch shows it is current, or multiply up the parent chain otherwise. The setters
 * convert world values into the parent's space and end in Moved(). SetParent keeps the children
 * lists, the scene's root list and the active state in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

const Mat4& Transform::World() const {
    if (checkedEpoch_ == changeEpoch_) return world_;
    static uint64_t nextStamp = 0;
    // Asking the parent first brings its stamp up to date, so the comparison below notices a
    // change anywhere up the chain.
    const Mat4* parentWorld = parent_ ? &parent_->World() : nullptr;
    uint64_t parentStamp = parent_ ? parent_->worldStamp_ : 0;
    // The epoch moved but neither this transform nor its ancestors did: the old matrix is kept and
    // only marked as checked.
    if (worldValid_ && parentStamp == parentStamp_) {
        checkedEpoch_ = changeEpoch_;
        return world_;
    }
    // Translation × rotation × scale, written out: the same values the three matrix products give.
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1.0f);
    world_ = parentWorld ? *parentWorld * local : local;
    // The same products rotation() and lossyScale() used to form up the chain each call.
    worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    worldScale_ = parent_ ? parent_->worldScale_ * localScale_ : localScale_;
    // Stamps start at 1, so the 0 used for "no parent" never equals a real parent's stamp.
    worldStamp_ = ++nextStamp;
    parentStamp_ = parentStamp;
    worldValid_ = true;
    checkedEpoch_ = changeEpoch_;
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    // Needs only the parent's matrix, as this object's own rotation and scale do not affect its
    // position.
    if (!parent_) return localPosition_;
    return Vec3(parent_->World() * Vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
    Moved();
}

// The same products World() keeps, without building the matrices: a walker that moves and then turns
// asks for its rotation in between.
Quat Transform::rotation() const {
    if (checkedEpoch_ == changeEpoch_) return worldRotation_;
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    // Normalized so that rounding errors do not build up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Moved();
}

Vec3 Transform::lossyScale() const {
    if (checkedEpoch_ == changeEpoch_) return worldScale_;
    // A product per axis: the skew that a rotated child gets from an unevenly scaled parent does
    // not show in it.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction; the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // An up vector along the view direction leaves the roll undefined. Looking straight up with up
    // (0, 1, 0) gives a dot product of 1, so +z takes its place.
    if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

namespace {
uint64_t g_hierarchyRevision = 1;
}

uint64_t Transform::HierarchyRevision() { return g_hierarchyRevision; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsChildOf(this))) return;  // would make a cycle
    ++g_hierarchyRevision;
    // Read while the old parent is still in place; after the switch these calls would answer for
    // the new one.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    Scene& scene = gameObject().scene();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        scene.RemoveRoot(&gameObject());
    }
    parent_ = parent;
    Moved();
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene.AddRoot(&gameObject());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // Divides out the new parent's scale: world scale 2 under a parent of scale 4 becomes
        // local 0.5. An axis on which the parent's scale is 0 cannot be divided and takes the
        // world value.
        for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : worldScale[i];
        Moved();
    }
    // Comes last, since the active state depends on the new parent's.
    gameObject().RefreshHierarchyActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b", and an empty path returns this
        // transform itself.
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject().name() == name && !c->gameObject().IsDestroying()) {
                // The first living child of that name is final: if the rest of the path fails
                // below it, a later sibling of the same name is not tried.
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
    if (!parent_) {
        const auto& roots = gameObject().scene().roots();
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

// The index counts among the siblings left once this one is taken out: moving a to 1 in [a, b, c]
// gives [b, a, c].
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene& scene = gameObject().scene();
        scene.RemoveRoot(&gameObject());
        scene.AddRoot(&gameObject(), index);
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Far beyond any list size: clamped to the end among children, appended by AddRoot among roots.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace engine
