#pragma once
// FactoryView: the view of one map: the world's root object, its building and facility controllers,
// the map's named points and the ship run. Several worlds share one map and so one view.

#include <functional>
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "framework/proxy/PointMgr.h"
#include "world/BuildingViewCtrl.h"
#include "world/FacilityViewCtrl.h"

class FactoryInfo;

class FactoryView {
public:
    // Finds the platform and the points, makes the controllers and schedules the first graph update.
    explicit FactoryView(engine::GameObject* root);

    void SetData(FactoryInfo* info, const std::function<void()>& action);
    void ClearData();
    void Update();
    void HideBuildUI();
    void Show(const std::function<void()>& action) {
        if (action) action();
    }
    void HideFactoryView() { ClearData(); }
    // The ship run of this view, set up on first use.
    void EnsureFighterCtrl();

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    FactoryInfo* factoryInfo = nullptr;
    std::unique_ptr<FacilityViewCtrl> facilityViewCtrl;
    std::unique_ptr<BuildingViewCtrl> buildingViewCtrl;
    engine::Ref<engine::Transform> transCorePlatform;
    engine::Ref<engine::MeshRenderer> meshCorePlatform;
    std::unique_ptr<Tallow::PointMgr> pointMgr;
    bool fighterMade = false;
    // The ship run (FighterCtrl, a layer above): kept here so that it lives and dies with this view.
    std::shared_ptr<void> m_FighterCtrl;
};
