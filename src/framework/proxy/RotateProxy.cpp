/*
 * Adds a small turn each frame, multiplied on the right so it follows the object's own axes; 90
 * over 0.02 s gives 1.8 degrees.
 */
#include "framework/proxy/RotateProxy.h"

#include "engine/core/FrameTime.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace Tallow {

void RotateProxy::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * engine::QuatFromEuler(speed * engine::FrameTime::Delta()));
}

void RotateProxy::Load(engine::FieldReader& fields) { speed = fields.Vector3("speed", speed); }

}  // namespace Tallow
