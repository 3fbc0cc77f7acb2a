/*
 * Finds points by object name, from the remembered names first, then from a list gathered by one
 * search of the parent's children.
 */
#include "framework/proxy/PointMgr.h"

#include "engine/core/Log.h"

namespace Tallow {

PointMgr::PointMgr(engine::Transform* parent) : transParent(parent) {
    if (parent) objParent = &parent->gameObject();
}

PointProxy* PointMgr::GetPointProxy(const std::string& name) {
    if (auto it = _dicNodes.find(name); it != _dicNodes.end() && it->second) return it->second.Get();
    // One search fills `Nodes` for good, so a point added under the parent afterwards is not
    // picked up here.
    if (!collected_) {
        collected_ = true;
        ++collections_;
        if (engine::GameObject* parent = objParent.Get())
            for (PointProxy* p : parent->GetComponentsInChildren<PointProxy>(false)) Nodes.emplace_back(p);
    }
    for (const engine::Ref<PointProxy>& node : Nodes) {
        PointProxy* p = node.Get();
        if (p && p->gameObject().name() == name) {
            _dicNodes[name] = p;
            return p;
        }
    }
    engine::Log::Error("找不到名为:<color=red>" + name + "</color>的路径节点");
    return nullptr;
}

}  // namespace Tallow
