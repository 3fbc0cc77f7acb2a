/*
 * Plays a scale pop when the object is enabled and keeps the running sequence in a member, so that
 * the next enable can kill it before starting another. Awake sets the rest scale on which both the
 * pop and the reduced-motion path end.
 */
#include "framework/proxy/ShowAniProxy.h"

#include "engine/core/Motion.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace {
// The callbacks test a Ref on every call, so a tween outliving its transform does nothing.
engine::Tween ScaleTo(engine::Transform& t, engine::Vec3 to, float duration) {
    engine::Ref<engine::Transform> ref(&t);
    return engine::Tween::To<engine::Vec3>([ref] { return ref ? ref->localScale() : engine::Vec3(1); },
                                           [ref](const engine::Vec3& s) {
                                               if (ref) ref->SetLocalScale(s);
                                           },
                                           to, duration);
}
}  // namespace

void ShowAniProxy::Awake() { initScale = engine::Vec3(1, 1, 1); }

void ShowAniProxy::OnEnable() {
    if (!gameObject().activeSelf()) return;
    sequence.Kill();
    // A bounce is decoration: with reduced motion the object simply appears at its size.
    if (engine::Motion::Reduced()) {
        transform().SetLocalScale(initScale);
        return;
    }
    // With the defaults the scale peaks at 1.5 after 0.1 s and is back at 1 after 0.2 s.
    const float half = time / 2;
    sequence = engine::Sequence::Create();
    sequence.Insert(0, ScaleTo(transform(), initScale * MaxScale, half));
    sequence.Insert(half, ScaleTo(transform(), initScale, half));
    sequence.SetLink(gameObject().LifeToken());
}

void ShowAniProxy::Load(engine::FieldReader& fields) {
    MaxScale = fields.Float("MaxScale", MaxScale);
    time = fields.Float("time", time);
}
