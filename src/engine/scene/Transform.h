#pragma once
// Transform: position, rotation and scale of a scene object relative to its parent, the ordered list of
// children, and "/"-path lookup over direct children.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
public:
    std::string TypeName() const override { return "Transform"; }

    // Local placement.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Moved();
    }
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    // Taken as it is: for a rotation already normalized (one made from Euler angles and kept).
    void SetLocalRotationExact(const Quat& q) {
        localRotation_ = q;
        Moved();
    }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& deg) {
        localRotation_ = QuatFromEuler(deg);
        Moved();
    }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Moved();
    }

    // World placement.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Mat4 localToWorldMatrix() const { return World(); }
    // Changes whenever the world placement is worked out anew (this object or one above it moved):
    // caches of what follows from it compare it.
    uint64_t worldStamp() const {
        World();
        return worldStamp_;
    }
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Turns so that forward points at `target` (world space).
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world placement when `worldPositionStays`; null makes the object a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // "a/b/c": one name per level, starting at the direct children; null when any level is missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();
    // Changes whenever any object of the process gets a new parent: caches of what hangs on the
    // hierarchy compare it.
    static uint64_t HierarchyRevision();

private:
    friend class GameObject;
    friend class Scene;

    // The world matrix, kept until this transform changes or its parent's matrix is rebuilt. Parents are
    // checked rather than children told, so moving a root with a large subtree costs nothing up front;
    // while no transform anywhere has changed since a transform was last checked, it is not checked
    // again (the walks of a frame pass over the same parents many times).
    const Mat4& World() const;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};  // built with world_
    mutable Vec3 worldScale_{1, 1, 1};
    mutable uint64_t worldStamp_ = 0;   // changes whenever world_ is rebuilt
    mutable uint64_t parentStamp_ = 0;  // the parent's stamp world_ was built on
    mutable bool worldValid_ = false;
    mutable uint64_t checkedEpoch_ = 0;       // changeEpoch_ when world_ was last known to be current
    static inline uint64_t changeEpoch_ = 1;  // changes whenever any transform moves or is reparented
    void Moved() {
        worldValid_ = false;
        ++changeEpoch_;
    }
};

}  // namespace engine
