#pragma once
// BuildViewItem: one visible piece of a part (or a facility's model): hidden while locked, drawn with the
// construction material while it is being built, with its own materials once finished, bouncing once on
// its first completion ever. BuildingViewItem is the piece of a building part, with its index and part.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "model/ModelEnums.h"
#include "world/BuildUI.h"
#include "world/BuildingUIPos.h"

class BuildingItemData;

class BuildViewItem {
public:
    static constexpr float UIPosY = 1.8f;
    // The whole bounce: two halves.
    static constexpr float scaleChangeTime = 0.5f;
    // Played with the bounce.
    static constexpr const char* kPieceSound = "sfx_piece";

    explicit BuildViewItem(engine::GameObject* go);
    virtual ~BuildViewItem() = default;
    BuildViewItem(const BuildViewItem&) = delete;
    BuildViewItem& operator=(const BuildViewItem&) = delete;

    // A change to BuildOver switches the piece's colliders or regions on and updates the grid first.
    void SetState(BuildingState state);

    virtual void SetData();
    virtual engine::Transform* GetTransMid() { return transMid.Get(); }
    // The saved "bounce not shown yet" flag; empty for none.
    virtual std::string GetKey() const { return {}; }
    virtual void Show(BuildingState state);
    virtual void RefreshGraph() {}
    virtual void ApplyScan() {}
    virtual void BuildFx();
    virtual void BuildShow();
    // The piece's object is shown again for another world: what the piece switched on when it was
    // finished goes back off, as when the piece was made.
    virtual void StartOver() {}

    // The bounce of `target`: to targetScale and back, 0.25 s each way.
    static engine::Routine CoBuildShow(engine::Ref<engine::Transform> target, engine::Vec3 originalScale,
                                       engine::Vec3 targetScale, engine::Ref<engine::ParticleSystem> fx);

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> initMat;
    std::shared_ptr<BuildingUIPos> ListBuildingUIPos = std::make_shared<BuildingUIPos>();
    std::unique_ptr<BuildUI> buildUI = std::make_unique<BuildUI>();
    engine::Ref<engine::Transform> transMid;
    BuildingState buildingState = BuildingState::Lock;
    engine::Ref<engine::ParticleSystem> par;
    bool m_firstShow = true;
    engine::Vec3 targetScale{0.7f, 0.7f, 0.7f};
    engine::Vec3 originalScale{1.0f, 1.0f, 1.0f};

protected:
    // Reads the saved flag (default 1) and writes it straight back.
    void LoadFirstShow();
    // After the bounce was shown: never again for this key.
    void SaveShown();
    void SetUIPosFromMid();
};

class BuildingViewItem : public BuildViewItem {
public:
    using BuildViewItem::BuildViewItem;
    using BuildViewItem::SetData;

    virtual void SetData(BuildingItemData* data, int index);
    std::string GetKey() const override;

    int index = 0;
    BuildingItemData* buildingItemData = nullptr;
};
