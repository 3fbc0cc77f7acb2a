#include "framework/proxy/RotateProxy.h"

#include "engine/core/FrameTime.h"
#include "engine/core/Motion.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace Tallow {

void RotateProxy::Update() {
    // A spin is decoration: reduced motion holds it still.
    if (engine::Motion::Reduced()) return;
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * engine::QuatFromEuler(speed * engine::FrameTime::Delta()));
}

void RotateProxy::Load(engine::FieldReader& fields) { speed = fields.Vector3("speed", speed); }

}  // namespace Tallow
