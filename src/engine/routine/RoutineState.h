#pragma once
// RoutineState: what the scheduler knows of one routine (its frame, what it waits for, who waits for it).
// Internal to the routine module.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

enum class RoutineStatus : int32_t { Created = 0, Running = 1, Finished = 2 };

enum class RoutineWait : int32_t {
    None = 0,
    Seconds = 1,   // scaled time
    Realtime = 2,  // unscaled time
    NextFrame = 3,
    EndOfFrame = 4,
    Until = 5,  // predicate checked once per frame
    Child = 6,  // another routine ends
    Ready = 7,  // resume at the next resume phase (the awaited routine was stopped)
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> frame;  // owned; destroyed when the routine ends, is stopped, or this dies
    RoutineStatus status = RoutineStatus::Created;
    uint64_t id = 0;
    const void* owner = nullptr;
    const void* subject = nullptr;  // the object it runs for, when that is not its owner
    std::string name;

    int busy = 0;                 // > 0 while its frame or predicate runs on the stack
    bool destroyPending = false;  // stopped while busy: destroy the frame once it returns

    RoutineWait wait = RoutineWait::None;
    int64_t waitFrame = 0;   // frame count when the wait began
    uint64_t waitPhase = 0;  // scheduler phase serial when the wait began
    double waitStart = 0.0;
    float waitSeconds = 0.0f;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;

    std::vector<std::weak_ptr<RoutineState>> waiters;   // routines suspended on this one
    std::vector<std::weak_ptr<RoutineState>> children;  // nested routines started by this one

    std::exception_ptr error;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();

    // Records what the routine now waits for.
    void Suspend(RoutineWait kind);
};

// Serial number of the current (or last) resume phase; used so that a wait begun inside a phase is not
// satisfied in that same phase.
uint64_t RoutinePhaseSerial();

// Implements `co_await child`; returns true when the parent stays suspended.
bool AwaitChild(RoutineState& parent, const std::shared_ptr<RoutineState>& child);

}  // namespace engine::detail
