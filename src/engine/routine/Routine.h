#pragma once
// Routine: the return type of a timed routine written as a C++20 coroutine, e.g.
//     Routine Blink() { while (true) { Toggle(); co_await Wait(0.5f); } }
// A Routine is a cheap, copyable handle to the shared coroutine state: keep a copy to stop "that routine"
// later or to ask whether it has finished. Calling the coroutine function does not run it; it starts when
// handed to RoutineScheduler::Start, which runs it at once up to its first suspension.

#include <coroutine>
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
struct RoutineState;
}

// Names one started routine; stays valid (and simply reads as not running) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;  // the state owns the frame, so it outlives this promise

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // `co_await child;` runs a routine that was not started yet as a nested routine of this one (same owner;
    // stopping the parent stops it), or waits for one that was started elsewhere to end (by finishing or by
    // being stopped). The parent resumes in the same frame phase in which the child finishes.
    struct Awaiter {
        std::shared_ptr<detail::RoutineState> child;
        bool await_ready() const noexcept;
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };

    Routine() = default;

    // False for a default-constructed Routine.
    bool Valid() const { return state_ != nullptr; }
    bool IsStarted() const;
    bool IsRunning() const;
    // Started and then finished or stopped.
    bool IsDone() const;
    // The handle given when it was started; empty before.
    RoutineHandle Handle() const;

    Awaiter operator co_await() const { return Awaiter{state_}; }
    bool operator==(const Routine& other) const { return state_ == other.state_; }

private:
    friend class RoutineScheduler;
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace engine
