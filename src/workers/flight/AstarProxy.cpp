/*
 * Moves one figure along paths by steering the agent on its object, with the seeker and agent
 * reused if present and added if not. Targets go through SetDistance, and JudgeGoEnd tells when
 * the walk is done.
 */
#include "workers/flight/AstarProxy.h"

#include <cmath>

#include "engine/core/Log.h"

AstarProxy::AstarProxy(engine::GameObject* go, int /*ID*/) {
    if (!go) {
        engine::Log::Error("AstarProxy: no figure to move; the proxy does nothing");
        return;
    }
    gameObject = go;
    transform = &go->transform();
    engine::Seeker* s = go->GetComponent<engine::Seeker>();
    seeker = s ? s : go->AddComponent<engine::Seeker>();
    engine::PathAgent* agent = go->GetComponent<engine::PathAgent>();
    AI = agent ? agent : go->AddComponent<engine::PathAgent>();
    InitSpeed = AI->maxSpeed;
}

void AstarProxy::SetSpeed(float factor) {
    if (!AI) return;
    if (!std::isfinite(factor) || factor < 0.0f) {
        engine::Log::Error("AstarProxy: speed factor " + std::to_string(factor) + " ignored");
        return;
    }
    // Scales the speed read at construction, so calls do not add up: 1.5 followed by 1 gives
    // InitSpeed again.
    AI->maxSpeed = InitSpeed * factor;
}

void AstarProxy::SetDistance(const engine::Vec3& pos) {
    if (!AI) return;
    endPos = pos;
    AI->SetDestination(pos);
}

void AstarProxy::ReSetDistance() {
    if (!transform) return;
    // A target 0.01 ahead replaces the old one, which ends the walk practically on the spot.
    SetDistance(transform->position() + transform->forward() * 0.01f);
}

void AstarProxy::Active(bool value) {
    if (AI) AI->canMove = value;
}

void AstarProxy::SetTrans(engine::Transform* t) {
    if (!t) {
        engine::Log::Error("AstarProxy: teleport to no transform ignored");
        return;
    }
    if (!AI || !transform) return;
    AI->Teleport(t->position());
    transform->SetRotation(t->rotation());
}

bool AstarProxy::JudgeGoEnd() const {
    // A path still being computed does not count as arrival.
    return AI && !AI->pathPending() && AI->hasPath() && AI->reachedEndOfPath();
}
