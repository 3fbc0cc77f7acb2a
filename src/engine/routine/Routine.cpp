/*
 * Ties a coroutine frame to its shared RoutineState and answers questions about it. The state owns
 * the frame, while the promise points back with a raw pointer; a shared one would form a cycle and
 * keep both alive.
 */
#include "engine/routine/Routine.h"

#include "engine/core/FrameTime.h"
#include "engine/routine/RoutineState.h"

namespace engine {

namespace detail {

RoutineState::~RoutineState() {
    if (frame) {
        auto f = frame;
        // Cleared before destroy(), because destructors of the routine's locals may reach this
        // state again.
        frame = {};
        f.destroy();
    }
}

void RoutineState::Suspend(RoutineWait kind) {
    wait = kind;
    // The scheduler compares these marks with the current frame and phase, so a wait cannot end in
    // the phase that began it.
    waitFrame = FrameTime::FrameCount();
    waitPhase = RoutinePhaseSerial();
}

}  // namespace detail

Routine Routine::promise_type::get_return_object() {
    auto state = std::make_shared<detail::RoutineState>();
    state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
    this->state = state.get();
    return Routine(std::move(state));
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Kept rather than rethrown; the coroutine then reaches its final suspension, and the
    // scheduler logs the error.
    if (state) state->error = std::current_exception();
}

bool Routine::Awaiter::await_ready() const noexcept {
    return !child || !child->frame || child->status == detail::RoutineStatus::Finished;
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    return detail::AwaitChild(*parent.promise().state, child);
}

bool Routine::IsStarted() const { return state_ && state_->status != detail::RoutineStatus::Created; }
bool Routine::IsRunning() const { return state_ && state_->status == detail::RoutineStatus::Running; }
bool Routine::IsDone() const { return state_ && state_->status == detail::RoutineStatus::Finished; }
RoutineHandle Routine::Handle() const { return RoutineHandle{state_ ? state_->id : 0}; }

}  // namespace engine
