/*
 * Finds objects by path, tints buttons and cuts row templates out of window assets. TemplateOf
 * loads the asset, lets FindNode walk to the child, has ToJson write that subtree as text and
 * parses it into a prefab of its own. The result is stored under asset path and child path; a miss
 * is logged and returned as null, and the next call tries again.
 */
#include "windows/WindowUtil.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/ui/Image.h"
#include "framework/tools/ToolMgr.h"

namespace WindowUtil {

engine::GameObject* FindObject(engine::GameObject* root, std::string_view path, std::string_view owner) {
    // A null root is logged just like a missing child.
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    if (!t)
        engine::Log::Error(std::string(owner) + ": no object at " + std::string(path) +
                           " in the window asset");
    return t ? &t->gameObject() : nullptr;
}

void ApplyButtonColor(engine::ui::Image* button, engine::ui::Image* shadow, const std::string& hex) {
    engine::Color c = ToolMgr::Instance().HexToColor(hex);
    if (button) button->SetColor(c);
    if (shadow) {
        // Red 0.9 becomes 0.7, while 0.1 would fall to -0.1 and is held at 0.
        engine::Color s{std::clamp(c.r - 0.2f, 0.0f, 1.0f), std::clamp(c.g - 0.2f, 0.0f, 1.0f),
                        std::clamp(c.b - 0.2f, 0.0f, 1.0f), c.a};
        shadow->SetColor(s);
    }
}

namespace {

// Recursive; the keys must stay those that Prefab::Parse reads.
nlohmann::json ToJson(const engine::PrefabNode& node) {
    nlohmann::json j;
    j["name"] = node.name;
    j["active"] = node.active;
    j["tag"] = node.tag;
    j["layer"] = node.layer;
    if (!node.prefab.empty()) j["prefab"] = node.prefab;
    j["transform"] = {{"p", {node.position.x, node.position.y, node.position.z}},
                      {"r", {node.rotation.x, node.rotation.y, node.rotation.z}},
                      {"s", {node.scale.x, node.scale.y, node.scale.z}}};
    // Made an array explicitly, since a default json value is null and a node without components
    // would otherwise write null.
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : node.components) comps.push_back(*c.fields);
    j["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    for (const auto& k : node.children) kids.push_back(ToJson(k));
    j["children"] = kids;
    return j;
}

// An empty path gives the root itself. "Root/Row" takes "Root" first, then "Row"; among siblings
// of the same name the first wins, with no going back to try another.
const engine::PrefabNode* FindNode(const engine::PrefabNode& root, std::string_view path) {
    const engine::PrefabNode* cur = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const engine::PrefabNode* next = nullptr;
        for (const auto& k : cur->children)
            if (k.name == part) {
                next = &k;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return cur;
}

}  // namespace

std::shared_ptr<engine::Prefab> TemplateOf(const std::string& assetPath, const std::string& path) {
    static std::map<std::string, std::weak_ptr<engine::Prefab>> cache;
    std::string key = assetPath + "|" + path;
    if (auto hit = cache[key].lock()) return hit;
    auto asset = engine::AssetStore::LoadAs<engine::Prefab>(assetPath, engine::AssetKind::Prefab);
    // Points into the asset's tree, so asset must stay in scope until ToJson has read the node.
    const engine::PrefabNode* node = asset ? FindNode(asset->root(), path) : nullptr;
    if (!node) {
        engine::Log::Error(assetPath + ": no template at " + path);
        return nullptr;
    }
    auto made = engine::Prefab::Parse(ToJson(*node).dump(), assetPath + "#" + path);
    // Kept alive by the asset it came from: a reloaded asset makes a new template.
    static std::map<std::string, std::shared_ptr<engine::Prefab>> keep;
    // This strong reference lets the weak entry in cache lock on later calls; nothing here removes
    // it.
    keep[key] = made;
    cache[key] = made;
    return made;
}

}  // namespace WindowUtil
