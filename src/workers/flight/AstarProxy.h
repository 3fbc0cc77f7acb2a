#pragma once
// AstarProxy: one figure's path agent, with the handful of operations the worker code needs. The agent
// (and its path requester) sit on the figure itself and stay there while the figure is pooled.

#include "engine/core/Math.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/Seeker.h"
#include "engine/scene/GameObject.h"

class AstarProxy {
public:
    // Adds the agent and the requester to the figure when missing; `ID` is not used.
    AstarProxy(engine::GameObject* gameObject, int ID);

    // Maximum speed = InitSpeed × factor.
    void SetSpeed(float factor);
    // New destination, with a path requested at once.
    void SetDistance(const engine::Vec3& pos);
    // A destination just ahead of the figure, which stops it.
    void ReSetDistance();
    // Allows or forbids the agent to move.
    void Active(bool value);
    // Teleports the agent to t (dropping its path) and gives the figure t's rotation.
    void SetTrans(engine::Transform* t);
    // No path computation pending, a path, and the end of it reached.
    bool JudgeGoEnd() const;

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Seeker> seeker;
    engine::Ref<engine::PathAgent> AI;
    engine::Vec3 endPos{0.0f};
    float InitSpeed = 0.0f;
};
