#pragma once
// LocalAssetMgr: synchronous loads of packaged assets by kind and game path. Each load logs an error
// naming the path when the asset is missing and returns null.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "framework/base/Singleton.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    std::shared_ptr<engine::Asset> Load_Material(const std::string& name);
    // `callback` receives the table text, or null when it is missing.
    std::shared_ptr<engine::TextAsset> Load_RefData(
        const std::string& name,
        const std::function<void(std::shared_ptr<engine::TextAsset>)>& callback = {});
    std::shared_ptr<engine::Prefab> Load_UI(const std::string& name);
    std::shared_ptr<engine::Prefab> Load_Prefab(const std::string& name);
    std::shared_ptr<engine::Prefab> Load_UIPrefab(const std::string& name);
    std::shared_ptr<engine::Asset> Load_UISprite(const std::string& pack, const std::string& name);
    std::shared_ptr<engine::Asset> Load_Music(const std::string& name);
};
