/*
 * Hands out scene objects by template name and takes them back for reuse. GetGO prefers the object
 * parked longest under "<name>(Clone)" and otherwise instantiates the cached template; either way
 * it sets that name again, and Recycle uses the object's name to pick the list. An object renamed
 * while in use would therefore be parked under another key. The lists hold parked objects only,
 * not those in use.
 */
#include "framework/util/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/util/LocalAssetMgr.h"

void ObjectPool::Init() {
    if (poolTrans) return;
    engine::GameObject* go = engine::Scene::Current().CreateObject("Pool");
    engine::Scene::Current().DontDestroyOnLoad(go);
    poolTrans = &go->transform();
}

engine::GameObject* ObjectPool::GetGO(const std::optional<std::string>& path, const std::string& prefabName,
                                      engine::Transform* parentTrans, bool isResetPos) {
    const std::string& name = prefabName;
    std::string key = name + "(Clone)";
    engine::GameObject* go = nullptr;
    bool reused = false;

    // Indexing creates an empty list for a name not seen before. The loop below stops at the first
    // live entry, so a destroyed one further back stays until it reaches the front.
    auto& list = poolDic[key];
    // Objects destroyed behind the pool's back are dropped, not handed out.
    while (!list.empty() && !list.front()) list.erase(list.begin());
    if (!list.empty()) {
        go = list.front().Get();
        list.erase(list.begin());
        go->transform().SetParent(parentTrans, true);
        reused = true;
    } else {
        auto it = GODic.find(name);
        std::shared_ptr<engine::Prefab> prefab = it != GODic.end() ? it->second : nullptr;
        if (!prefab) {
            std::string full = path && !path->empty() ? *path + "/" + name : name;
            prefab = LocalAssetMgr::Instance().Load_Prefab(full);
            if (!prefab) return nullptr;
            // Stored only after a successful load, so a missing template is tried again on the
            // next call. The key is the name alone: once it is cached, `path` no longer plays a
            // part.
            GODic[name] = prefab;
        }
        go = engine::Instantiate(*prefab, parentTrans);
        if (!go) return nullptr;
    }
    go->SetName(key);
    if (isResetPos) {
        go->transform().SetLocalPosition(engine::Vec3(0));
        go->transform().SetLocalEulerAngles(engine::Vec3(0));
    }
    go->SetActive(true);
    // Comes last so that OnReuse sees the final parent, position and active state. A newly
    // instantiated object skips it.
    if (reused) StartOver(*go);
    return go;
}

void ObjectPool::StartOver(engine::GameObject& go) {
    // Collected first: a component starting over may change the hierarchy it sits in.
    std::vector<engine::Ref<engine::Component>> found;
    for (engine::Component* c : go.GetComponentsInChildren<engine::Component>(true))
        if (dynamic_cast<IPoolReuse*>(c)) found.emplace_back(c);
    // The references are checked again here: a component destroyed by an earlier OnReuse yields
    // null, and the cast then skips it.
    for (auto& c : found)
        if (auto* r = dynamic_cast<IPoolReuse*>(c.Get())) r->OnReuse();
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, bool isResetParent) {
    if (!o) return o;
    auto& list = poolDic[o->name()];
    // Parked twice it would be handed to two callers at once.
    bool parked = false;
    for (auto& r : list) parked = parked || r.Get() == o;
    if (parked)
        engine::Log::Error("ObjectPool: " + o->name() + " recycled twice; kept once");
    else
        list.push_back(o);
    // Without the reset the parked object stays, inactive, under its last parent; GetGO moves it
    // when it is handed out again.
    if (isResetParent) o->transform().SetParent(poolTrans.Get(), true);
    o->SetActive(false);
    return o;
}
