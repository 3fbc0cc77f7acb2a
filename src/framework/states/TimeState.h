#pragma once
// TimeState: a package state that lasts a given time. It needs exit time and declares StateCanExit on
// every update once its time is up. Each stay is measured from 0 because leaving resets the clock.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "framework/states/PackageState.h"

namespace Tallow {

template <class TStateId, class TTrigger>
class TimeState : public PackageState<TStateId, TTrigger> {
public:
    using Package = PackageState<TStateId, TTrigger>;
    using Action = typename Package::Action;
    using Predicate = typename Package::Predicate;

    explicit TimeState(std::function<float()> duration = {}, Action onEnter = {}, Action onLogic = {},
                       Action onExit = {}, Predicate canExit = {}, bool isGhostState = false)
        : Package(std::move(onEnter), std::move(onLogic), std::move(onExit), std::move(canExit), true,
                  isGhostState),
          duration(std::move(duration)) {}

    void OnEnter() override {
        Package::OnEnter();
        maxTime = duration ? duration() : 1.0f;
        // A length from bad data must not keep an agent in this state for ever.
        if (!std::isfinite(maxTime) || maxTime < 0.0f) {
            engine::Log::Error("TimeState: bad duration " + std::to_string(maxTime) + "; using 0");
            maxTime = 0.0f;
        }
    }

    void OnLogic() override {
        Package::OnLogic();
        nowTime += engine::FrameTime::Delta();
        if (nowTime >= maxTime && this->fsm) this->fsm->StateCanExit();
    }

    void OnExit() override {
        Package::OnExit();
        nowTime = 0.0f;
    }

    // nowTime / maxTime within 0..1 (1 for a state of no length).
    float GetProgress() const { return maxTime > 0.0f ? std::clamp(nowTime / maxTime, 0.0f, 1.0f) : 1.0f; }
    float GetTime() const { return nowTime; }

    float nowTime = 0.0f;
    float maxTime = 1.0f;
    // Asked on every entry; none means 1 s.
    std::function<float()> duration;
};

}  // namespace Tallow
