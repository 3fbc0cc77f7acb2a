#pragma once
// FlyPlatformViewProxy: the parts of the flying platform a worker rides in fly mode: where the rider
// stands, where the carried stack sits and the speed trail.

#include "engine/scene/GameObject.h"

class FlyPlatformViewProxy {
public:
    explicit FlyPlatformViewProxy(engine::GameObject* gameObject);

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Transform> transPeoplePos;  // "Astronaut_1"
    engine::Ref<engine::Transform> transMatPos;     // "Mat/Alloy"
    engine::Ref<engine::Transform> transTrail;      // "Trail"
};
