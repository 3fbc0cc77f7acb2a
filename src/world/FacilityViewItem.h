#pragma once
// FacilityViewItem: the model of a facility as a build piece: "Model" (the real thing), "Transparent"
// (the see-through version shown during its first build) and the points workers and overlays use.

#include <vector>

#include "engine/physics/Collider.h"
#include "world/BuildViewItem.h"

class FacilityData;

class FacilityViewItem : public BuildViewItem {
public:
    explicit FacilityViewItem(engine::GameObject* go);

    void SetData(FacilityData* data);
    void Show(BuildingState state, bool useTransparent);
    void Show(BuildingState state) override { Show(state, false); }
    std::string GetKey() const override;
    engine::Transform* GetTransMid() override { return transMidPos.Get(); }
    void BuildShow() override;
    void RefreshGraph() override;

    // The bounce is never shown again (the lifts).
    void SwitchOffBounce() { SaveShown(); }

    engine::Ref<engine::Transform> transModel;
    engine::Ref<engine::Transform> transParent;
    engine::Ref<engine::Transform> transMidPos;
    engine::Ref<engine::Transform> transUIPos;
    engine::Ref<engine::Transform> transSchedulePos;
    std::vector<engine::Ref<engine::Collider>> colliders;
    FacilityData* facilityData = nullptr;
};
