#pragma once
// TwLookState: a state that turns an object about the vertical axis to face a point, and may be left once
// the turn is over (finished, killed, or with nothing left to turn). A turn left unfinished is abandoned
// on exit.

#include <cmath>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/states/PackageState.h"

namespace Tallow {

template <class TStateId, class TTrigger>
class TwLookState : public PackageState<TStateId, TTrigger> {
public:
    using Base = PackageState<TStateId, TTrigger>;
    using Action = typename Base::Action;
    using Predicate = typename Base::Predicate;

    std::function<engine::Vec3()> target;
    engine::Tween tw;
    engine::Ref<engine::Transform> transform;
    float time = 0.3f;
    std::function<void()> acEnd;
    bool canExit = false;

    TwLookState(engine::Transform* transform, std::function<engine::Vec3()> target, float time,
                std::function<void()> acEnd = {}, Action onEnter = {}, Action onLogic = {},
                Action onExit = {}, Predicate canExitPredicate = {}, bool isGhostState = false)
        : Base(std::move(onEnter), std::move(onLogic), std::move(onExit), std::move(canExitPredicate), true,
               isGhostState),
          target(std::move(target)),
          transform(transform),
          time(time),
          acEnd(std::move(acEnd)) {}

    ~TwLookState() override { tw.Kill(); }

    void OnEnter() override {
        Base::OnEnter();
        canExit = false;
        engine::Transform* t = transform.Get();
        if (!t) {
            // Nothing to turn: the machine goes on at the next update.
            canExit = true;
            return;
        }
        engine::Quat end = YawTowards(*t, target ? target() : t->position());
        engine::Ref<engine::Transform> ref = transform;
        tw = engine::Tween::To<engine::Quat>(
                 [ref] { return ref ? ref->rotation() : engine::Quat(1, 0, 0, 0); },
                 [ref](const engine::Quat& q) {
                     if (ref) ref->SetRotation(q);
                 },
                 end, time)
                 .SetLink(t->LifeToken())
                 .OnComplete([this] {
                     if (acEnd) acEnd();
                     canExit = true;
                 });
    }

    void OnLogic() override {
        Base::OnLogic();
        // A turn that ended without finishing (killed elsewhere, or its transform went away) lets the
        // machine go on as well; only a finished turn runs acEnd.
        if (tw.Valid() && !tw.IsActive()) {
            if (!tw.IsComplete()) canExit = true;
            tw = engine::Tween();
        }
        if (canExit) {
            if (this->fsm) this->fsm->StateCanExit();
            canExit = false;
        }
    }

    void OnExit() override {
        Base::OnExit();
        if (tw.IsActive()) tw.Kill();
        tw = engine::Tween();
    }

    // The rotation that keeps pitch and roll and turns the heading towards `point`.
    static engine::Quat YawTowards(const engine::Transform& t, const engine::Vec3& point) {
        engine::Vec3 d = point - t.position();
        engine::Vec3 euler = t.eulerAngles();
        if (d.x * d.x + d.z * d.z > 1e-12f) euler.y = glm::degrees(std::atan2(d.x, d.z));
        return engine::QuatFromEuler(euler);
    }
};

}  // namespace Tallow
