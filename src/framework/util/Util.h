#pragma once
// Util: small helpers on scene objects used by every view. Those that need the UI toolkit and the
// localisation are in framework/lang/UtilUi.h.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/tools/TallowUtilScene.h"

namespace Util {

// Sets the y of the local position; x and z stay.
void SetPosY(engine::Transform* trans, float y);

// The object's component of kind T, added first when it has none.
template <class T>
T* AddMissingComponent(engine::GameObject* go) {
    return Tallow::Util::AddMissingComponent<T>(go);
}
template <class T>
T* AddMissingComponent(engine::Component* c) {
    return c ? AddMissingComponent<T>(&c->gameObject()) : nullptr;
}

// The component T of the descendant at `path` ("a/b", from the direct children); null when missing.
template <class T>
T* GetChildControl(engine::GameObject* obj, std::string_view path) {
    return Tallow::Util::GetChildControl<T>(obj, path);
}
template <class T>
T* GetChildControl(engine::Transform* obj, std::string_view path) {
    return obj ? GetChildControl<T>(&obj->gameObject(), path) : nullptr;
}

}  // namespace Util
