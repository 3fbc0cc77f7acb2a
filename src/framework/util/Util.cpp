/*
 * Moves a transform along one local axis; null is ignored.
 */
#include "framework/util/Util.h"

void Util::SetPosY(engine::Transform* trans, float y) {
    if (!trans) return;
    engine::Vec3 p = trans->localPosition();
    p.y = y;
    trans->SetLocalPosition(p);
}
