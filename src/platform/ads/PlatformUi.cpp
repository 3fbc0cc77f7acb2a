/*
 * Loads an interface prefab by name, instantiates it under a parent, and finds texts and buttons
 * inside it by child path, such as "Card/BtnClose". The lookups accept a null root, so the result
 * of a failed Spawn can be passed straight on and simply gives null again.
 */
#include "platform/ads/PlatformUi.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace PlatformUi {

engine::GameObject* Spawn(const std::string& name, engine::Transform* parent) {
    auto prefab = engine::AssetStore::LoadAs<engine::Prefab>(kFolder + name, engine::AssetKind::Prefab);
    if (!prefab) {
        engine::Log::Error(std::string("PlatformUi: the interface piece ") + kFolder + name + " is missing");
        return nullptr;
    }
    return engine::Instantiate(prefab, parent);
}

namespace {
engine::GameObject* At(engine::GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    // The root is returned before Find is asked, so the result does not depend on how Find treats
    // an empty path.
    if (path.empty()) return root;
    engine::Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

engine::ui::Text* TextAt(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = At(root, path);
    // Null also when the object exists but carries no such component.
    return go ? go->GetComponent<engine::ui::Text>() : nullptr;
}

engine::ui::Button* ButtonAt(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = At(root, path);
    return go ? go->GetComponent<engine::ui::Button>() : nullptr;
}

}  // namespace PlatformUi
