#pragma once
// NavSurface: says what the floor under it is to the walkable grid. Nodes whose floor ray lands on a
// collider of this object (or of any object below it) take its tag and walkability at every scan.

#include "engine/scene/Component.h"

namespace engine {

class Collider;

class NavSurface : public Component {
public:
    int tag = 0;  // 0..31
    bool walkable = true;

    // The enabled surface on the collider's object or its nearest ancestor that has one, or null.
    static const NavSurface* Of(const Collider& collider);

    void Load(FieldReader& fields) override;
};

}  // namespace engine
