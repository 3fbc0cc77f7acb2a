#pragma once
// The piece kinds a part's row selects: plain pieces whose every renderer changes material, walls whose
// colliders appear when finished, floors whose graph regions mark the walkable grid, and both at once.

#include <vector>

#include "engine/nav/GraphModifierRegion.h"
#include "engine/physics/Collider.h"
#include "world/BuildViewItem.h"

class BuildViewItemChild : public BuildingViewItem {
public:
    // Collects every renderer under the piece with its own material; the piece starts hidden.
    explicit BuildViewItemChild(engine::GameObject* go);

    void SetData() override;
    void Show(BuildingState state) override;

    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<std::shared_ptr<engine::Material>> greyMats;
    engine::Vec3 averageCenter{0.0f};
};

class WallViewItem : public BuildViewItemChild {
public:
    // Colliders stay off until the wall is finished.
    explicit WallViewItem(engine::GameObject* go);
    void ApplyScan() override;
    void RefreshGraph() override;
    void StartOver() override;

    std::vector<engine::Ref<engine::Collider>> colliders;
};

class GroundViewItem : public BuildingViewItem {
public:
    // Regions are kept out of scans until the floor is finished.
    explicit GroundViewItem(engine::GameObject* go);
    void ApplyScan() override;
    void RefreshGraph() override;
    void StartOver() override;

    std::vector<engine::Ref<engine::GraphModifierRegion>> regions;
};

class WallGroundViewItem : public BuildViewItemChild {
public:
    explicit WallGroundViewItem(engine::GameObject* go);
    void ApplyScan() override;
    void RefreshGraph() override;
    void StartOver() override;

    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::GraphModifierRegion>> regions;
};
