/*
 * Moves a tween to a point in time and settles how it ends. Advance adds a delta to the stored
 * time and hands over to GotoTime, which waits out the delay, runs Startup once, applies the loop
 * position, calls onUpdate and, at the end, ReachEnd. Setters and callbacks may kill the tween, so
 * liveness is tested again after each of these steps.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {

double TweenCore::Span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

void TweenCore::Advance(float delta) {
    if (!Alive() || paused) return;
    if (LinkExpired()) {
        KillSilently();
        return;
    }
    ++updates;
    GotoTime(time + delta);
}

void TweenCore::GotoTime(double t, bool forceEnd) {
    if (!Alive()) return;
    time = t > 0.0 ? t : 0.0;
    if (!forceEnd && time < delay) {
        if (started) ApplyAt(0, 0.0f);  // rewound by a sequence
        return;
    }
    if (!started) {
        started = true;
        Startup();
        if (!Alive()) return;
    }
    const double local = std::max(0.0, time - delay);
    const double d = duration;
    bool finished;
    if (loops >= 0) {
        finished = forceEnd || local >= d * loops;
    } else {
        // Zero-length tweens count as finished in both branches, so the division by d further down
        // is not reached with zero.
        finished = forceEnd || d <= 0.0;
    }
    int loop = 0;
    float loopTime = duration;
    if (finished) {
        if (loops > 0) {
            loop = loops - 1;
        } else if (d > 0.0) {
            loop = static_cast<int>(std::min(std::floor(local / d), static_cast<double>(INT_MAX - 1)));
        }
    } else {
        // With delay 0.5, duration 2 and 3 loops, t = 3 gives local 2.5, loop 1 and loopTime 0.5;
        // a yoyo tween mirrors that to 1.5.
        const double k = std::min(std::floor(local / d), static_cast<double>(INT_MAX - 1));
        loop = static_cast<int>(k);
        loopTime = static_cast<float>(std::clamp(local - k * d, 0.0, d));
    }
    if (loopType == LoopType::Yoyo && loop % 2 == 1) loopTime = duration - loopTime;
    ApplyAt(loop, loopTime);
    if (!Alive()) return;
    if (!finished) completeFired = false;
    if (auto update = onUpdate) {
        (*update)();
        if (!Alive()) return;
    }
    if (finished) ReachEnd();
}

void TweenCore::ReachEnd() {
    if (nested) {
        // A sequence may replay its tweens, so a nested tween stays alive and announces each finish.
        if (completeFired) return;
        completeFired = true;
        if (auto complete = onComplete) (*complete)();
        return;
    }
    // Life changes before the callbacks run, so a Kill or Complete called from one returns at once
    // and onKill cannot run twice.
    life = Life::Completed;
    auto complete = onComplete;
    auto kill = onKill;
    if (complete) (*complete)();
    if (kill) (*kill)();
    Release();
}

void TweenCore::Complete() {
    if (!Alive()) return;
    if (nested) {
        Log::Warning("Tween: a tween inside a sequence is completed with its sequence");
        return;
    }
    if (LinkExpired()) {
        KillSilently();
        return;
    }
    GotoTime(loops >= 0 ? Span() : time, true);
}

void TweenCore::Kill(bool complete) {
    if (!Alive()) return;
    if (complete && !nested) {
        Complete();
        // ReachEnd has already run onKill by now.
        if (!Alive()) return;
    }
    if (LinkExpired()) {
        KillSilently();
        return;
    }
    life = Life::Killed;
    if (auto kill = onKill) (*kill)();
    Release();
}

void TweenCore::KillSilently() {
    if (!Alive()) return;
    life = Life::Killed;
    Release();
}

void TweenCore::Release() {
    onUpdate.reset();
    onComplete.reset();
    onKill.reset();
    link.reset();
}

}  // namespace engine::detail
