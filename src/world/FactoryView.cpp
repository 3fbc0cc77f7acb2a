/*
 * Ties one map's root object to its two controllers, its named points and the ship run, and passes
 * SetData, Update and ClearData on to them. Missing scene children are logged and the view carries
 * on without them.
 */
#include "world/FactoryView.h"

#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "framework/core/CoDelegator.h"
#include "model/factory/FactoryInfo.h"
#include "world/WorldCrew.h"
#include "world/WorldGraph.h"

namespace {

// Holds its own Ref across the wait and tests it afterwards, since the platform may be missing by
// then.
engine::Routine FirstGraphUpdate(engine::Ref<engine::MeshRenderer> platform) {
    co_await WorldGraph::WaitAllInit();
    if (platform) engine::Navigation::Active().UpdateGraph(WorldGraph::RendererBounds(*platform));
}

}  // namespace

FactoryView::FactoryView(engine::GameObject* root)
    : gameObject(root), transform(root ? &root->transform() : nullptr) {
    // The controllers receive this before pointMgr exists, so they may store it here but not make
    // views yet.
    facilityViewCtrl = std::make_unique<FacilityViewCtrl>(root, this);
    buildingViewCtrl = std::make_unique<BuildingViewCtrl>(root, this);
    if (root) {
        transCorePlatform = root->transform().Find("Core platform/Core platform");
        if (transCorePlatform)
            meshCorePlatform = transCorePlatform->gameObject().GetComponent<engine::MeshRenderer>();
        if (!meshCorePlatform)
            engine::Log::Error("FactoryView: " + root->name() +
                               " has no Core platform/Core platform with a renderer");
        engine::Transform* point = root->transform().Find("Point");
        if (!point) engine::Log::Error("FactoryView: " + root->name() + " has no child Point");
        pointMgr = std::make_unique<Tallow::PointMgr>(point);
    }
    CoDelegator::Coroutine(FirstGraphUpdate(meshCorePlatform));
}

void FactoryView::EnsureFighterCtrl() {
    if (fighterMade) return;
    // Set before the call, so a nested request does not set up the ship run twice.
    fighterMade = true;
    WorldCrew::Get().ShipSetData(*this);
}

void FactoryView::SetData(FactoryInfo* info, const std::function<void()>& action) {
    factoryInfo = info;
    if (info) {
        facilityViewCtrl->SetData(info->facilityInfo.get());
        buildingViewCtrl->SetData(info->buildingInfo.get());
    }
    // Runs after the views are made but before an inactive root is switched on.
    if (action) action();
    if (gameObject && !gameObject->activeSelf()) gameObject->SetActive(true);
}

void FactoryView::ClearData() {
    facilityViewCtrl->ClearData();
    buildingViewCtrl->ClearData();
    // ShipClearData then finds a run that has been set up, even if Update was never called.
    EnsureFighterCtrl();
    WorldCrew::Get().ShipClearData(*this);
    if (gameObject) gameObject->SetActive(false);
}

void FactoryView::Update() {
    facilityViewCtrl->Update();
    EnsureFighterCtrl();
    WorldCrew::Get().ShipUpdate(*this);
}

void FactoryView::HideBuildUI() {
    facilityViewCtrl->OnHideBuildUIAll();
    buildingViewCtrl->OnHideBuildUIAll();
}
