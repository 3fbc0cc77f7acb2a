/*
 * Loads packaged assets at once, on the caller's thread of control. Every loader puts its own
 * folder prefix before the given name, asks the asset store for that path with the kind it
 * expects, and passes the result back unchanged, null included. All but the music loader ask
 * FirstReport before logging a miss.
 */
#include "framework/util/LocalAssetMgr.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

using engine::AssetKind;
using engine::AssetStore;
using engine::Log;

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_Material(const std::string& name) {
    std::string path = "Material/" + name;
    auto asset = AssetStore::Load(path, AssetKind::Material);
    // The && order matters: FirstReport is asked only after a failed load, never for an asset that
    // was found.
    if (!asset && AssetStore::FirstReport(path)) Log::Error("Failed Load_Material from " + path);
    return asset;
}

std::shared_ptr<engine::TextAsset> LocalAssetMgr::Load_RefData(
    const std::string& name, const std::function<void(std::shared_ptr<engine::TextAsset>)>& callback) {
    std::string path = "refdata/" + name;
    auto asset = AssetStore::LoadText(path);
    if (!asset && AssetStore::FirstReport(path)) Log::Error("Failed Load_RefData from " + path);
    // Runs before the return, and after a failed load too, so a caller that uses both the callback
    // and the return value sees the same pointer twice.
    if (callback) callback(asset);
    return asset;
}

std::shared_ptr<engine::Prefab> LocalAssetMgr::Load_UI(const std::string& name) {
    // The prefix reaches into the file name: "Shop" gives "UI/Win_Shop", so callers pass the name
    // without "Win_".
    std::string path = "UI/Win_" + name;
    auto asset = AssetStore::LoadAs<engine::Prefab>(path, AssetKind::Prefab);
    if (!asset && AssetStore::FirstReport(path)) Log::Error("Failed UIPrb_Local from " + path);
    return asset;
}

std::shared_ptr<engine::Prefab> LocalAssetMgr::Load_Prefab(const std::string& name) {
    std::string path = "Prefab/" + name;
    auto asset = AssetStore::LoadAs<engine::Prefab>(path, AssetKind::Prefab);
    if (!asset && AssetStore::FirstReport(path)) Log::Error("Failed Load_Prefab from " + path);
    return asset;
}

std::shared_ptr<engine::Prefab> LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    std::string path = "UI/Prefab/" + name;
    auto asset = AssetStore::LoadAs<engine::Prefab>(path, AssetKind::Prefab);
    if (!asset && AssetStore::FirstReport(path)) Log::Error("Failed Load_UIPrefab from " + path);
    return asset;
}

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_UISprite(const std::string& pack,
                                                            const std::string& name) {
    // For example, pack "Common" and name "ok" give "Atlas/Common/ok".
    std::string path = "Atlas/" + pack + "/" + name;
    auto asset = AssetStore::Load(path, AssetKind::Sprite);
    if (!asset && AssetStore::FirstReport(path)) Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return asset;
}

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_Music(const std::string& name) {
    std::string path = "Sound/" + name;
    auto asset = AssetStore::Load(path, AssetKind::AudioClip);
    if (!asset) Log::Error("Failed Load_Music from " + path);
    return asset;
}
