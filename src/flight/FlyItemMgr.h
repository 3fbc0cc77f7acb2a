#pragma once
// FlyItemMgr: makes every visible transfer of a material unit. A pooled item figure flies along an arc from
// one place to another, turning as it goes; when it lands the completion action runs (it credits the unit)
// and the figure goes back to the pool. Completing the returned sequence early lands it at once.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "framework/base/Singleton.h"

namespace engine {
class Transform;
}

class FlyItemMgr : public Singleton<FlyItemMgr> {
public:
    using FlyThingCompleted = std::function<void(engine::Sequence)>;

    // From transStart's placement to transEnd, whose position is read afresh at every step (it may move).
    engine::Sequence FlyThing(engine::Transform* transStart, engine::Transform* transEnd, float time,
                              const std::string& name, const std::string& path, FlyThingCompleted onComplete,
                              float flyhigh);
    // Between fixed positions and rotations (Euler angles in degrees).
    engine::Sequence FlyThing(const engine::Vec3& posStart, const engine::Vec3& rotStart,
                              const engine::Vec3& posEnd, const engine::Vec3& rotEnd, float time,
                              const std::string& name, const std::string& path, FlyThingCompleted onComplete,
                              float flyhigh);
};
