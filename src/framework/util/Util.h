#pragma once
// Util: small static helpers on scene objects used by every view.

#include <string_view>

#include "engine/scene/GameObject.h"

class Util {
public:
    // Sets the y of the local position; x and z stay.
    static void SetPosY(engine::Transform* trans, float y);

    // The object's component of kind T, added first when it has none.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        if (T* c = go->GetComponent<T>()) return c;
        return go->AddComponent<T>();
    }
    template <class T>
    static T* AddMissingComponent(engine::Component* c) {
        return c ? AddMissingComponent<T>(&c->gameObject()) : nullptr;
    }

    // The component T of the descendant at `path` ("a/b", from the direct children); null when missing.
    template <class T>
    static T* GetChildControl(engine::GameObject* obj, std::string_view path) {
        if (!obj) return nullptr;
        engine::Transform* t = obj->transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(engine::Transform* obj, std::string_view path) {
        return obj ? GetChildControl<T>(&obj->gameObject(), path) : nullptr;
    }
};
