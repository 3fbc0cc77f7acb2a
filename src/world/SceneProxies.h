#pragma once
// Small components the world assets carry: decorations that load their model by their object's name,
// doors that slide open for passing workers, the tool that turns placeholder pieces into build points,
// and the shop button.

#include "engine/core/Math.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/msg/MsgArgs.h"
#include "framework/util/ObjectPool.h"

// Shows the material model named like its object ("Alloy" shows "Alloy_w{map}").
class MatShowProxy : public engine::Component {
public:
    std::string TypeName() const override { return "MatShowProxy"; }
    virtual void ShowPar();

protected:
    virtual std::string AssetPath() const;
    // Once per object, whenever it is made (the next world's decorations show too).
    void Start() override;
    bool shown_ = false;
};

// Shows the particle effect "Particle/<object name>".
class ParShowProxy : public MatShowProxy {
public:
    std::string TypeName() const override { return "ParShowProxy"; }

protected:
    std::string AssetPath() const override;
};

class DoorProxy : public engine::Component, public engine::TriggerListener, public IPoolReuse {
public:
    std::string TypeName() const override { return "DoorProxy"; }
    void OpenDoor(bool value);
    // Back from the pool: closed and empty, as when made.
    void OnReuse() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Load(engine::FieldReader& fields) override;

    engine::Ref<engine::Transform> transDoor;
    engine::Vec3 StartPos{0.0f};
    engine::Vec3 EndPos{0.0f};
    float offset = -1.224f;
    float duration = 0.5f;
    int layerMask = -1;  // the "People" layer
    bool isOpen = false;
    engine::Tween tw;
    int peopleNum = 0;

protected:
    void Awake() override;
    void OnDestroy() override { tw.Kill(); }
};

// Marks a part object whose pieces become build-point markers.
class BuildPointCreateProxy : public engine::Component {
public:
    std::string TypeName() const override { return "BuildPointCreateProxy"; }
};

class BuildPointCreateMain : public engine::Component {
public:
    std::string TypeName() const override { return "BuildPointCreateMain"; }
    void Load(engine::FieldReader& fields) override;

    // The marker object to copy: a template under "Prefab/" ("Tool/BuildPoint"). Each placeholder piece
    // becomes a copy of it with the piece's name and placement.
    std::string objPoint;

protected:
    void Awake() override;
};

enum class ShopPartType : int32_t { None = 0, Ticket = 1 };

class EnterShopBtn : public engine::Component {
public:
    std::string TypeName() const override { return "EnterShopBtn"; }
    void OnBtnClick();
    void OnShowEnterShopTeach(const MsgArgs& args) {}
    void Load(engine::FieldReader& fields) override;

    ShopPartType shopPartType = ShopPartType::None;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
