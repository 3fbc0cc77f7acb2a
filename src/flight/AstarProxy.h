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
    ~AstarProxy();
    AstarProxy(const AstarProxy&) = delete;
    AstarProxy& operator=(const AstarProxy&) = delete;

    // Path searches per frame over all proxies: a frame in which many figures ask at once (a world
    // change, a finished build) serves the first ones and the rest on the next frames, so no frame is long.
    static inline int maxPathsPerFrame = 6;
    // Serves waiting requests up to this frame's budget; called once per frame by the owner of the figures.
    static void ServeQueued();
    // Requests waiting for a later frame.
    static size_t QueuedCount();
    bool queued() const { return queued_; }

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
    // No path computation pending (nor waiting for its turn), a path, and the end of it reached.
    bool JudgeGoEnd() const;
    // A path search asked for and not answered yet.
    bool PathPending() const;

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Seeker> seeker;
    engine::Ref<engine::PathAgent> AI;
    engine::Vec3 endPos{0.0f};
    float InitSpeed = 0.0f;

private:
    void Serve();
    bool queued_ = false;
};
