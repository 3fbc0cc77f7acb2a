#pragma once
// Tallow::Util, continued: small operations on scene objects.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/tools/TallowUtil.h"

namespace Tallow::Util {

// Changes the object's own active flag only when it differs, so no notification is raised for an
// object already in that state.
inline void SetActiveExpend(engine::GameObject* go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
}

// Every T on the object and its descendants (inactive ones too when asked); none for no object.
template <class T>
std::optional<std::vector<T*>> GetComponentsIncludingChildren(engine::GameObject* go, bool includeInactive) {
    if (!go) return std::nullopt;
    return go->GetComponentsInChildren<T>(includeInactive);
}

// The component T of the descendant at `path` ("a/b", from the direct children); null when missing.
template <class T>
T* GetChildControl(engine::GameObject* obj, std::string_view path) {
    if (!obj) return nullptr;
    engine::Transform* t = obj->transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// The object's component T, added first when it has none.
template <class T>
T* AddMissingComponent(engine::GameObject* go) {
    if (!go) return nullptr;
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}

}  // namespace Tallow::Util
