#pragma once
// StateBase: one state of a machine. Subclasses override the operations they need; the owning machine
// sets `id` and `fsm` when the state is added and then calls Init() (which may therefore run more than
// once if the state is moved, so keep it idempotent).

#include "engine/fsm/IStateMachine.h"
#include "engine/fsm/Timer.h"

namespace engine::fsm {

template <class TStateId, class TTrigger>
class StateBase {
public:
    using Machine = IStateMachine<TStateId, TTrigger>;

    explicit StateBase(bool needsExitTime = false, bool isGhostState = false)
        : needsExitTime(needsExitTime), isGhostState(isGhostState) {}
    virtual ~StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    virtual void Init() {}
    virtual void OnEnter() {}
    // Every logic tick of the owner while this state is active.
    virtual void OnLogic() {}
    virtual void OnExit() {}
    // A transition wants to leave this state but it needs exit time: it is held until StateCanExit.
    // Called again on every tick while the transition stays open.
    virtual void OnExitRequest() {}
    // A trigger fired on the owner that none of the owner's own trigger transitions took. Nested
    // machines pass it on; true when something took it.
    virtual bool OnTrigger(const TTrigger& trigger) { return false; }

    // Left only after it has declared StateCanExit (or by a forced change).
    bool needsExitTime;
    // Passed through: left in the same step it was entered when a transition out of it is open.
    bool isGhostState;
    TStateId id{};
    // The owning machine; null for a root machine and for a state not yet added.
    Machine* fsm = nullptr;
    // Reset each time the state is entered.
    Timer timer;
};

}  // namespace engine::fsm
