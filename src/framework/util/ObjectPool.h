#pragma once
// ObjectPool: reusable scene objects by template name. Objects handed out are named "<name>(Clone)" and
// return to that list when recycled; templates are loaded once; nothing is ever destroyed by the pool.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "framework/base/Singleton.h"

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Creates the parking object "Pool".
    void Init();

    // `path` empty means none. Returns null only when the template cannot be loaded.
    engine::GameObject* GetGO(const std::optional<std::string>& path, const std::string& prefabName,
                              engine::Transform* parentTrans, bool isResetPos);
    engine::GameObject* Get(const std::optional<std::string>& path, const std::string& prefabName,
                            engine::Transform* parentTrans, bool isResetPos) {
        return GetGO(path, prefabName, parentTrans, isResetPos);
    }
    engine::GameObject* Get(const std::optional<std::string>& path, const std::string& prefabName,
                            bool isResetPos) {
        return GetGO(path, prefabName, poolTrans.Get(), isResetPos);
    }
    engine::GameObject* Recycle(engine::GameObject* o, bool isResetParent);

    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> poolDic;
    std::map<std::string, std::shared_ptr<engine::Prefab>> GODic;
    engine::Ref<engine::Transform> poolTrans;
};
