/*
 * Each await_suspend writes the wait into the state of the routine that is suspending: Suspend
 * records the kind, then the start time and length, or the predicate, are filled in for the
 * scheduler to test later.
 */
#include "engine/routine/RoutineWaits.h"

#include <cmath>

#include "engine/core/FrameTime.h"
#include "engine/routine/RoutineState.h"

namespace engine {

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::RoutineState& s = *h.promise().state;
    s.Suspend(realtime ? detail::RoutineWait::Realtime : detail::RoutineWait::Seconds);
    s.waitStart = realtime ? FrameTime::UnscaledTime() : FrameTime::Time();
    // A NaN, infinite or negative length becomes 0, so it cannot hold the routine forever.
    s.waitSeconds = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

void WaitForFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().state->Suspend(endOfFrame ? detail::RoutineWait::EndOfFrame : detail::RoutineWait::NextFrame);
}

void WaitForCondition::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::RoutineState& s = *h.promise().state;
    s.Suspend(detail::RoutineWait::Until);
    s.predicate = std::move(predicate);
}

}  // namespace engine
