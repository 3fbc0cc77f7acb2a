#include "app/PlayableCheck.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/core/LaunchSteps.h"
#include "framework/window/WindowMgr.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefMap.h"
#include "windows/MainWindow.h"
#include "windows/SSWindow.h"
#include "world/FactoryViewMgr.h"

namespace {

std::string WorldAsset(int32_t map, const std::string& name) {
    return engine::Format("Prefab/World_{0}/{1}", map, name);
}

// Every map's world asset exists (a stat each; the current one is read by the world view).
std::string MissingWorldAsset() {
    std::string first;
    for (const auto& [id, map] : RefMap::cacheMap) {
        const std::string path = WorldAsset(id, map->MapName);
        engine::AssetKind kind = engine::AssetKind::Prefab;
        if (engine::AssetStore::IsSafePath(path) && engine::AssetStore::Probe(path, kind) &&
            kind == engine::AssetKind::Prefab)
            continue;
        engine::Log::Error("refdata/map line " + std::to_string(map->line) + ": MapName " + map->MapName +
                           " names no asset (" + path + ".prefab.json)");
        if (first.empty()) first = "the world asset " + path + " is missing";
    }
    return first;
}

std::string UnplayableStart() {
    if (std::string why = MissingWorldAsset(); !why.empty()) return why;
    if (!FactoryViewMgr::Instance().currentFactoryView) {
        const int32_t id = FactoryMgr::Instance().CurFactoryID();
        const RefMap* map = RefMap::cacheMap.Get(id);
        return "the world asset " + WorldAsset(id, map ? map->MapName : "?") + " did not load";
    }
    if (!WindowMgr::Instance().IsOpen("MainWindow")) return "the main window UI/Win_MainWindow did not load";
    if (!WindowMgr::Instance().GetWindow("SSWindow"))
        return "the station window UI/Win_SSWindow did not load";
    return {};
}

}  // namespace

std::string DamagedDataMessage(const std::string& why) {
    return "The game's data is damaged (" + why + "); reinstall the game";
}

// True when the node, its children or the prefabs they nest carry a component of `type`. Read from the
// data, not the live scene: a missing root is built by code as a fallback and would hide the fault.
bool Holds(const engine::PrefabNode& node, const std::string& type, int depth = 0) {
    if (depth > 16) return false;
    for (const auto& c : node.components)
        if (c.type == type) return true;
    if (!node.prefab.empty())
        if (auto nested = engine::AssetStore::LoadAs<engine::Prefab>(node.prefab, engine::AssetKind::Prefab))
            if (Holds(nested->root(), type, depth + 1)) return true;
    for (const auto& child : node.children)
        if (Holds(child, type, depth + 1)) return true;
    return false;
}

std::string UnplayableScene(const engine::Prefab& scene) {
    if (!Holds(scene.root(), "Launch")) return "the start scene has no Launch object";
    // The scene may hold the root or leave it to its prefab; one of the two must be there.
    if (!Holds(scene.root(), "UIRootTwoD") &&
        !engine::AssetStore::LoadAs<engine::Prefab>("UI/Prefab/UIRoot", engine::AssetKind::Prefab))
        return "the user-interface root UI/Prefab/UIRoot did not load";
    return {};
}

void RegisterPlayableCheck() {
    LaunchSteps::AddStartup(StartupRow::Play, 100, "PlayableCheck", [] {
        if (std::string why = UnplayableStart(); !why.empty()) LaunchSteps::Fail(DamagedDataMessage(why));
    });
}
