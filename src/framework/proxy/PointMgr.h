#pragma once
// PointMgr: the named points under one parent object. The points are collected on the first lookup and
// kept; names are remembered as they are looked up.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/proxy/PointProxy.h"

namespace Tallow {

class PointMgr {
public:
    explicit PointMgr(engine::Transform* transParent);

    // The point of that name; none (logged) when there is no such point.
    PointProxy* GetPointProxy(const std::string& name);

    engine::Ref<engine::GameObject> objParent;
    engine::Ref<engine::Transform> transParent;
    std::vector<engine::Ref<PointProxy>> Nodes;
    std::unordered_map<std::string, engine::Ref<PointProxy>> _dicNodes;

    // How many times the scene was searched (once at most).
    int collections() const { return collections_; }

private:
    bool collected_ = false;
    int collections_ = 0;
};

}  // namespace Tallow
