#pragma once
// IStateMachine: what a state sees of the machine that owns it. The state-id type is that of the owner's
// states; the trigger type is shared by every level of a hierarchy.

namespace engine::fsm {

template <class TStateId, class TTrigger>
class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    // The active state declares that it may be left; a held-back transition happens at once.
    virtual void StateCanExit() = 0;
    // A transition out of the active state is waiting for it to declare StateCanExit.
    virtual bool HasPendingTransition() const = 0;
    virtual void RequestStateChange(const TStateId& id, bool forceInstantly = false) = 0;
    // Returns true when a trigger transition on this machine or a nested one was taken or is held back.
    virtual bool Trigger(const TTrigger& trigger) = 0;
    virtual bool HasActiveState() const = 0;
    // Default-constructed id while no state is active.
    virtual TStateId ActiveStateId() const = 0;
};

}  // namespace engine::fsm
