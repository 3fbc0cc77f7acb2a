#pragma once
// GroundAniProxy: a worker's blend between walking on the floor and floating in space, from the tag of
// the grid node under it, checked a few times a second.

#include "engine/scene/GameObject.h"

class WorkerView;
class PeopleViewProxy;

class GroundAniProxy {
public:
    explicit GroundAniProxy(WorkerView* view);
    void CheckGround();
    void SetGroundValue(float value);
    void ActiveCheckGround(bool value) { useCheckGround = value; }
    void Update();

    float nowTime = 0.0f;
    float checkMoveStateTime = 0.1f;
    PeopleViewProxy* peopleViewProxy;
    engine::Ref<engine::Transform> transform;
    float groundValue = 1.0f;
    float targetGroundValue = 1.0f;
    WorkerView* workerView;
    bool useCheckGround = true;
};
