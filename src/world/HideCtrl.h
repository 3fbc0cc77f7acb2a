#pragma once
// HideCtrl family: scene components of the world assets that react when a building's structure is
// complete: an animation that starts (the energy centre), the space ring shown to the player once.

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "framework/msg/MsgArgs.h"
#include "framework/util/ObjectPool.h"
#include "model/ModelEnums.h"

class HideCtrl : public engine::Component, public IPoolReuse {
public:
    std::string TypeName() const override { return "HideCtrl"; }
    virtual BuildingType buildingType() const { return BuildingType::None; }
    virtual void OnCreate() {}
    virtual void OnCheckBuildEnd(const MsgArgs& args);
    // Every structural part of the building is complete in the current world.
    virtual bool RefreshView();
    // Back from the pool for another world: set up as if made and started there.
    void OnReuse() override {
        OnCreate();
        RefreshView();
    }

protected:
    void Awake() override { OnCreate(); }
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { RefreshView(); }
};

class AniHideCtrl : public HideCtrl {
public:
    std::string TypeName() const override { return "AniHideCtrl"; }
    BuildingType buildingType() const override { return BuildingType::EnergyCenter; }
    void OnCreate() override;
    bool RefreshView() override;

    engine::Ref<engine::Animator> animator;
};

class SpaceRingHideCtrl : public HideCtrl {
public:
    std::string TypeName() const override { return "SpaceRingHideCtrl"; }
    BuildingType buildingType() const override { return BuildingType::SpaceRing; }
    void OnCreate() override;
    bool RefreshView() override;

    engine::Ref<engine::Animator> animator;
    bool StartShow = false;
};
