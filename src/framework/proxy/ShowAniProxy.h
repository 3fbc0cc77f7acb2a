#pragma once
// ShowAniProxy: a short pop each time its object is shown: up to MaxScale times the rest scale in half of
// `time`, back in the other half.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

class ShowAniProxy : public engine::Component {
public:
    std::string TypeName() const override { return "ShowAniProxy"; }

    float MaxScale = 1.5f;
    float time = 0.2f;
    engine::Sequence sequence;
    engine::Vec3 initScale{1, 1, 1};

    void Load(engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
};
