/*
 * Finds scene objects by path, instantiates list templates and reports unknown text keys, writing
 * a log line for each kind of miss instead of stopping.
 */
#include "windows/WindowControls.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/refdata/RefLanguage.h"

#include <set>

engine::Transform* WindowControls::FindObject(engine::Component& window, std::string_view path) {
    engine::Transform* t = window.transform().Find(path);
    if (!t)
        engine::Log::Error(window.TypeName() + ": no object at \"" + std::string(path) + "\" in its asset");
    return t;
}

engine::GameObject* WindowControls::CopyTemplate(const std::string& prefabPath, engine::Transform* parent) {
    auto prefab = engine::AssetStore::LoadAs<engine::Prefab>(prefabPath, engine::AssetKind::Prefab);
    if (!prefab) {
        engine::Log::Error("No list template asset " + prefabPath);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab, parent);
    // Moved to the end of the parent's children, so copies made one after another keep the order
    // in which they were made.
    if (go && parent) go->transform().SetAsLastSibling();
    return go;
}

void WindowControls::CheckTextKey(const std::string& key) {
    // The set lives as long as the program, and insert reports true only for a new key, so a text
    // refreshed often logs one warning. An empty key is passed over silently.
    static std::set<std::string> reported;
    if (key.empty() || RefLanguage::cacheMap.Get(key)) return;
    if (reported.insert(key).second)
        engine::Log::Warning("No translation for the text key \"" + key + "\"; it is shown as it stands");
}
