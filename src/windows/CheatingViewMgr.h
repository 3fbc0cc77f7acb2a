#pragma once
// CheatingViewMgr: builds the developer panel's entries from one template button.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/base/Singleton.h"
#include "windows/CheatingView.h"

class CheatingViewMgr : public Singleton<CheatingViewMgr> {
public:
    static constexpr const char* kEntryPrefab = "UI/Prefab/CheatingEntry";

    engine::Ref<engine::Transform> transParent;
    engine::Ref<engine::GameObject> objGo;
    std::vector<std::unique_ptr<CheatingView>> views;

    // The template; its parent takes the entries. The entries are made from `entryPrefab`, the asset the
    // template itself was made from.
    void Init(engine::GameObject* temp, std::string entryPrefab = kEntryPrefab);
    // A copy of the template under the parent, labelled, running `acCallBack` when clicked.
    CheatingView* AddData(const std::string& strDesc, std::function<void()> acCallBack);

private:
    std::string entryPrefab_;
    friend class Singleton<CheatingViewMgr>;
    CheatingViewMgr() = default;
};
