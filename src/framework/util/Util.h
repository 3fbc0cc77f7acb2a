#pragma once
// Util: small static helpers on scene objects used by every view.

#include <string_view>

#include "engine/scene/GameObject.h"
#include "framework/tools/TallowUtil.h"

class Util {
public:
    // Sets the y of the local position; x and z stay.
    static void SetPosY(engine::Transform* trans, float y);

    // The object's component of kind T, added first when it has none.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        return Tallow::Util::AddMissingComponent<T>(go);
    }
    template <class T>
    static T* AddMissingComponent(engine::Component* c) {
        return c ? AddMissingComponent<T>(&c->gameObject()) : nullptr;
    }

    // The component T of the descendant at `path` ("a/b", from the direct children); null when missing.
    template <class T>
    static T* GetChildControl(engine::GameObject* obj, std::string_view path) {
        return Tallow::Util::GetChildControl<T>(obj, path);
    }
    template <class T>
    static T* GetChildControl(engine::Transform* obj, std::string_view path) {
        return obj ? GetChildControl<T>(&obj->gameObject(), path) : nullptr;
    }
};
