/*
 * Spreads the figures' path searches over frames. A new destination goes straight to the agent
 * while the frame's budget lasts; after that the proxy joins a first-in, first-out list, which
 * ServeQueued works off under the same budget. The list holds plain pointers, so a proxy leaves it
 * when it is served, teleported or destroyed. queued_ mirrors membership in the list and keeps a
 * proxy from entering it twice.
 */
#include "flight/AstarProxy.h"

#include <cmath>

#include <algorithm>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"

namespace {
std::vector<AstarProxy*>& Waiting() {
    static std::vector<AstarProxy*> list;
    return list;
}
int64_t servedFrame = -1;
int servedThisFrame = 0;
// The first call in a new frame resets the count. With a maximum of 6, six calls return true and
// the seventh false; a maximum of 0 or less still lets one through, so the queue keeps moving.
bool TakeBudget() {
    int64_t f = engine::FrameTime::FrameCount();
    if (f != servedFrame) {
        servedFrame = f;
        servedThisFrame = 0;
    }
    if (servedThisFrame >= std::max(1, AstarProxy::maxPathsPerFrame)) return false;
    ++servedThisFrame;
    return true;
}
}  // namespace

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
    // SetSpeed multiplies this value, not the current speed, so factors do not pile up: 2 and then
    // 0.5 ends at half the initial speed.
    InitSpeed = AI->maxSpeed;
}

AstarProxy::~AstarProxy() {
    auto& w = Waiting();
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void AstarProxy::ServeQueued() {
    auto& w = Waiting();
    size_t n = 0;
    // The size test comes first so that an empty list spends none of the budget.
    while (n < w.size() && TakeBudget()) {
        AstarProxy* p = w[n++];
        p->queued_ = false;
        p->Serve();
    }
    w.erase(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(n));
}

size_t AstarProxy::QueuedCount() { return Waiting().size(); }

void AstarProxy::Serve() {
    if (AI) AI->SetDestination(endPos);
}

bool AstarProxy::PathPending() const { return queued_ || (AI && AI->pathPending()); }

void AstarProxy::SetSpeed(float factor) {
    if (!AI) return;
    if (!std::isfinite(factor) || factor < 0.0f) {
        engine::Log::Error("AstarProxy: speed factor " + std::to_string(factor) + " ignored");
        return;
    }
    AI->maxSpeed = InitSpeed * factor;
}

void AstarProxy::SetDistance(const engine::Vec3& pos) {
    if (!AI) return;
    endPos = pos;
    if (queued_) return;  // already waiting: it will ask for the newest destination
    if (TakeBudget()) {
        AI->SetDestination(pos);
        return;
    }
    queued_ = true;
    Waiting().push_back(this);
}

void AstarProxy::ReSetDistance() {
    if (!transform) return;
    // Goes through SetDistance, so a stop also costs a search and may have to wait its turn.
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
    if (queued_) {
        // A destination still waiting would send the agent off again after the teleport, so the
        // request is withdrawn.
        queued_ = false;
        auto& w = Waiting();
        w.erase(std::remove(w.begin(), w.end(), this), w.end());
    }
    transform->SetRotation(t->rotation());
}

bool AstarProxy::JudgeGoEnd() const {
    // While a newer request is open, the end of the path may still be that of the old one, so it
    // does not count.
    return AI && !queued_ && !AI->pathPending() && AI->hasPath() && AI->reachedEndOfPath();
}
