/*
 * Finds the surface that governs a collider by climbing its parents, and reads a surface's tag and
 * walkability from asset fields.
 */
#include "engine/nav/NavSurface.h"

#include "engine/physics/Collider.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

const NavSurface* NavSurface::Of(const Collider& collider) {
    // A disabled surface does not end the climb, so an enabled one higher up can still apply.
    for (Transform* t = &collider.transform(); t; t = t->parent())
        if (auto* s = t->gameObject().GetComponent<NavSurface>(); s && s->enabled()) return s;
    return nullptr;
}

void NavSurface::Load(FieldReader& fields) {
    int t = fields.Int("tag", tag);
    if (t < 0 || t > 31) {
        fields.BadValue("tag", "must be 0 to 31; using 0");
        t = 0;
    }
    tag = t;
    walkable = fields.Bool("walkable", walkable);
}

}  // namespace engine
