/*
 * Samples the tag of the grid node nearest the worker and turns it into a target of 1 for floor or
 * 0 for floating. A change of target switches smoke and shadow at once, while the animator's
 * "Ground" value eases toward it frame by frame. Fly mode counts as grounded in both places,
 * whatever the tag says.
 */
#include "workers/GroundAniProxy.h"

#include <algorithm>
#include <string>

#include "engine/core/FrameTime.h"
#include "engine/nav/Navigation.h"
#include "workers/PeopleViewProxy.h"
#include "workers/WorkerView.h"

GroundAniProxy::GroundAniProxy(WorkerView* view)
    : peopleViewProxy(view->peopleViewProxy.get()), transform(view->transform), workerView(view) {
    CheckGround();
}

void GroundAniProxy::CheckGround() {
    if (!transform || engine::Navigation::Active().graph().empty()) return;
    engine::NNInfo n =
        engine::Navigation::Active().GetNearest(transform->position(), engine::NNConstraint::None());
    if (!n) return;
    uint8_t tag = engine::Navigation::Active().graph().node(n.node).tag;
    SetGroundValue(tag == 1 || tag == 2 ? 1.0f : 0.0f);
}

void GroundAniProxy::SetGroundValue(float value) {
    // Smoke and shadow are touched only when the target changes; it starts at 1, so a worker built
    // on floor triggers nothing.
    if (value == targetGroundValue) return;
    targetGroundValue = value;
    bool grounded = workerView->GetFlyValue() || value >= 1.0f;
    for (auto& ps : workerView->parSmoke) {
        if (!ps) continue;
        if (grounded)
            ps->Stop();
        else
            ps->Play();
    }
    if (peopleViewProxy && peopleViewProxy->transShadow)
        peopleViewProxy->transShadow->gameObject().SetActive(grounded);
}

void GroundAniProxy::Update() {
    float dt = engine::FrameTime::Delta();
    if (useCheckGround) {
        nowTime += dt;
        if (nowTime >= checkMoveStateTime) {
            // Subtracting the period keeps the remainder, so the checks don't drift later.
            nowTime -= checkMoveStateTime;
            CheckGround();
        }
    }
    // At dt 0.02 this closes 8% of the gap; the clamp stops a frame longer than 0.25 s from
    // overshooting.
    groundValue += (targetGroundValue - groundValue) * std::clamp(4.0f * dt, 0.0f, 1.0f);
    static const std::string kGround = "Ground";  // built once, not every frame
    if (peopleViewProxy) peopleViewProxy->SetFloat(kGround, workerView->GetFlyValue() ? 1.0f : groundValue);
}
