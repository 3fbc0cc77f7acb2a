#pragma once
// Rigidbody: marks an object (and the colliders below it) as a moving body. There are no dynamics; a
// rigidbody only decides which pairs raise trigger events: at least one collider of a pair must belong to
// one, so static geometry resting inside a trigger volume raises nothing.

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;  // kept for asset compatibility; nothing falls

    ~Rigidbody() override;

    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
