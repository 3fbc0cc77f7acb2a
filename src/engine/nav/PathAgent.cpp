/*
 * Walks the object along a stored path, a frame's worth of distance at a time. SetDestination and
 * SearchPath both end in Request, which refills path_ and restarts next_, the index of the point
 * being approached. Update spends the frame's distance on the points from next_ onwards, then sets
 * the arrival flag from remainingDistance. path_ and next_ belong together: replacing one without
 * resetting the other would send the agent to the wrong point.
 */
#include "engine/nav/PathAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/Seeker.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void PathAgent::SetDestination(const Vec3& target) {
    if (!Finite(target)) {
        Log::Error("PathAgent on \"" + gameObject().name() + "\": NaN or infinite destination ignored");
        return;
    }
    destination_ = target;
    Request();
}

void PathAgent::SearchPath() {
    // The destination starts out infinite, so nothing is searched until SetDestination has
    // accepted a finite one.
    if (Finite(destination_)) Request();
}

void PathAgent::Request() {
    Vec3 from = transform().position();
    // A Seeker on the object adds its tag mask; without one every tag may be crossed. The outcome
    // is read later from path_.found, so the return value is not needed.
    if (const Seeker* seeker = GetComponent<Seeker>())
        seeker->StartPath(from, destination_, path_);
    else
        Navigation::Active().FindPath(from, destination_, path_);
    next_ = 0;
    reachedEnd_ = false;
    pending_ = true;
}

void PathAgent::Teleport(const Vec3& position, bool clearPath) {
    if (!Finite(position)) {
        Log::Error("PathAgent on \"" + gameObject().name() +
                   "\": teleport to a NaN or infinite position ignored");
        return;
    }
    transform().SetPosition(position);
    if (!clearPath) return;
    path_.Clear();
    next_ = 0;
    pending_ = false;
    reachedEnd_ = false;
}

float PathAgent::remainingDistance() const {
    if (!path_.found) return std::numeric_limits<float>::infinity();
    const auto& pts = path_.points;
    if (next_ >= pts.size()) return 0.0f;
    Vec3 at = transform().position();
    float d = glm::length(pts[next_] - at);
    // The first leg starts at the agent, later ones at the previous point: 3 units to the next
    // point and 4 more to the last give 7.
    for (size_t i = next_ + 1; i < pts.size(); ++i) d += glm::length(pts[i] - pts[i - 1]);
    return d;
}

void PathAgent::TurnTowards(const Vec3& direction, float dt) {
    Vec3 flat(direction.x, 0.0f, direction.z);
    // A vertical or zero direction has no compass heading, so the rotation stays as it is.
    if (glm::dot(flat, flat) < 1e-10f) return;
    float target = glm::degrees(std::atan2(flat.x, flat.z));
    Vec3 fwd = transform().forward();
    float current = glm::degrees(std::atan2(fwd.x, fwd.z));
    // Wraps the difference into -180..180 to turn the short way: from -170 to 170 the raw 340
    // becomes -20.
    float delta = std::remainder(target - current, 360.0f);
    float step = rotationSpeed * dt;
    float turned = std::fabs(delta) <= step ? target : current + (delta > 0 ? step : -step);
    transform().SetRotation(QuatFromEuler(Vec3(0.0f, turned, 0.0f)));
}

void PathAgent::Update() {
    pending_ = false;
    if (!path_.found) return;
    float dt = FrameTime::Delta();
    const auto& pts = path_.points;
    if (canMove && dt > 0.0f && next_ < pts.size() && maxSpeed > 0.0f && std::isfinite(maxSpeed)) {
        Vec3 pos = transform().position();
        float budget = maxSpeed * dt;
        Vec3 heading(0.0f);
        // One frame may pass several points. With a budget of 5 and legs of 3 and 4, the first leg
        // leaves 2 and the agent stops halfway along the second.
        while (budget > 0.0f && next_ < pts.size()) {
            Vec3 to = pts[next_] - pos;
            float dist = glm::length(to);
            if (dist <= budget) {
                pos = pts[next_];
                budget -= dist;
                // A point the agent already stands on gives no direction, so the heading of the
                // leg before is kept.
                if (dist > 1e-6f) heading = to;
                ++next_;
            } else {
                pos += to * (budget / dist);
                heading = to;
                budget = 0.0f;
            }
        }
        transform().SetPosition(pos);
        if (enableRotation) TurnTowards(heading, dt);
    }
    // Evaluated even when movement is switched off, so an agent placed near the end still counts
    // as arrived.
    reachedEnd_ = remainingDistance() <= endReachedDistance;
}

void PathAgent::Load(FieldReader& fields) {
    float speed = fields.Float("maxSpeed", maxSpeed);
    if (!std::isfinite(speed) || speed < 0.0f) {
        fields.BadValue("maxSpeed", "must be a finite, non-negative number; using 1");
        speed = 1.0f;
    }
    maxSpeed = speed;
    canMove = fields.Bool("canMove", canMove);
    enableRotation = fields.Bool("enableRotation", enableRotation);
    rotationSpeed = fields.Float("rotationSpeed", rotationSpeed);
    if (!std::isfinite(rotationSpeed) || rotationSpeed < 0.0f) {
        fields.BadValue("rotationSpeed", "must be a finite, non-negative number; using 360");
        rotationSpeed = 360.0f;
    }
    endReachedDistance = fields.Float("endReachedDistance", endReachedDistance);
    if (!std::isfinite(endReachedDistance) || endReachedDistance < 0.0f) {
        fields.BadValue("endReachedDistance", "must be a finite, non-negative number; using 0.2");
        endReachedDistance = 0.2f;
    }
}

}  // namespace engine
