#pragma once
// FacilityView: the scene view of one facility: its model by build state, its overlay, where workers
// stand. Lift platforms and machines extend it with their production.

#include <memory>
#include <string>

#include "world/FacilityViewItem.h"
#include "world/IBuild.h"

class FacilityData;

class FacilityView : public IBuild {
public:
    std::string TypeName() const override { return "FacilityView"; }

    virtual void SetData(FacilityData* data);
    virtual void ClearData();
    void RefreshView() override;
    virtual void RefreshData();
    // Where a stored item sits (offset -1: the top one); none for a facility without a store.
    virtual engine::Transform* GetLastStorageTrans(int offset) { return nullptr; }
    // The production step of one frame, driven by FacilityViewCtrl (not by the scene, so it runs once
    // per frame and only while play runs).
    virtual void ViewUpdate() {}

    void StartBuild() override;
    void EndBuild();
    void RefreshGraph();
    // Workers stand in front of it, facing along its forward.
    engine::Transform* GetTransMid() const;
    BuildUI* buildUI() const { return facilityViewItem ? facilityViewItem->buildUI.get() : nullptr; }
    BuildUI* Overlay() const override { return buildUI(); }

    FacilityData* facilityData = nullptr;
    float productTime = 1.0f;
    std::unique_ptr<FacilityViewItem> facilityViewItem;
    BuildViewItem* buildViewItem = nullptr;

protected:
    // The item over this object, set up for `data` with its overlay.
    void MakeItem(FacilityData* data);
};

class PortalView : public FacilityView {
public:
    std::string TypeName() const override { return "PortalView"; }
    void Init() override;
    // The hook for what the portal shows while workers pass through it.
    void ShowParPortal(bool value) {}

    engine::Ref<engine::Transform> transPortalStart;
    engine::Ref<engine::Transform> transPortalEnd;
    engine::Ref<engine::ParticleSystem> parPortal;
    engine::Ref<engine::ParticleSystem> parSmoke;
};
