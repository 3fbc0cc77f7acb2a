#pragma once
// ObjectPool: reusable scene objects by template name. Objects handed out are named "<name>(Clone)" and
// return to that list when recycled; templates are loaded once; nothing is ever destroyed by the pool.
// IPoolReuse: a component that starts over whenever the pool hands its object out again.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "framework/base/Singleton.h"

// A reused object runs no Awake or Start a second time: what a component sets up when its object is
// made (colliders off, an animation stopped, a flag read from the world) would otherwise carry over
// from the world that used the object last. OnReuse runs once the object is placed and active again.
class IPoolReuse {
public:
    virtual ~IPoolReuse() = default;
    virtual void OnReuse() = 0;
};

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
    // Every IPoolReuse component of a reused object, in hierarchy order.
    static void StartOver(engine::GameObject& go);

    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> poolDic;
    std::map<std::string, std::shared_ptr<engine::Prefab>> GODic;
    engine::Ref<engine::Transform> poolTrans;
};
