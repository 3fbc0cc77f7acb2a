#pragma once
// TweenCore: the shared state behind a Tween handle: timing (delay, duration, loops), callbacks, liveness,
// and the step that moves it to a point in time. Value, text and sequence tweens derive from it.
// Internal to the tween module.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : int32_t {
    Restart = 0,  // every loop runs from start to end
    Yoyo = 1,     // odd loops run back from end to start
};

namespace detail {

// Callbacks are held through shared pointers so that a callback may replace or drop itself (or kill its
// tween) while it runs: the caller keeps its own reference until the call returns.
template <class F>
using SharedFn = std::shared_ptr<const std::function<F>>;

template <class F>
SharedFn<F> MakeFn(std::function<F> fn) {
    return fn ? std::make_shared<const std::function<F>>(std::move(fn)) : nullptr;
}

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    enum class Life : int32_t { Alive = 0, Completed = 1, Killed = 2 };

    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.0f;  // one loop
    float delay = 0.0f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool relative = false;
    SharedFn<void()> onUpdate;
    SharedFn<void()> onComplete;
    SharedFn<void()> onKill;
    bool hasLink = false;
    std::weak_ptr<void> link;

    // State.
    Life life = Life::Alive;
    bool paused = false;
    bool started = false;        // delay over, start values read
    bool nested = false;         // driven by a sequence instead of the manager
    bool completeFired = false;  // nested: completion of the current pass announced
    int64_t updates = 0;         // manager steps taken
    double time = 0.0;           // position, delay included

    bool Alive() const { return life == Life::Alive; }
    bool LinkExpired() const { return hasLink && link.expired(); }
    // Delay, loops and the like may change only before the first step and outside a sequence.
    bool TimingEditable() const { return Alive() && !started && updates == 0 && !nested; }
    // Delay plus every loop; infinite for endless loops.
    double Span() const;
    virtual bool IsSequence() const { return false; }
    // Starts at the end value and runs to the current one; false when this kind of tween cannot.
    virtual bool MakeFrom() { return false; }

    // One manager step.
    void Advance(float delta);
    // Moves to position t (delay included). forceEnd lands on the end of the last loop (of the current
    // one for endless loops) and finishes.
    void GotoTime(double t, bool forceEnd = false);
    void Complete();
    void Kill(bool complete);
    // Dies without running any callback (link expired, tear-down).
    void KillSilently();

protected:
    // Reads start values; runs once, when the delay is over.
    virtual void Startup() {}
    // Shows the state at `loopTime` seconds into loop `loop` (already mirrored for yoyo loops).
    virtual void ApplyAt(int loop, float loopTime) = 0;
    // Drops every function and captured object. Overrides call the base.
    virtual void Release();

private:
    void ReachEnd();
};

}  // namespace detail
}  // namespace engine
