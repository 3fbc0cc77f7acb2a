#pragma once
// State: a state made of optional callbacks. Subclasses call the base operation to run them and then
// add their own behaviour.

#include <functional>
#include <utility>

#include "engine/fsm/StateBase.h"

namespace engine::fsm {

template <class TStateId, class TTrigger>
class State : public StateBase<TStateId, TTrigger> {
public:
    using Action = std::function<void(State&)>;
    using Predicate = std::function<bool(State&)>;

    // canExit is asked when a transition is held back by needsExitTime (and on each logic tick while
    // one is held); once it returns true the state declares StateCanExit.
    explicit State(Action onEnter = {}, Action onLogic = {}, Action onExit = {}, Predicate canExit = {},
                   bool needsExitTime = false, bool isGhostState = false)
        : StateBase<TStateId, TTrigger>(needsExitTime, isGhostState),
          onEnter_(std::move(onEnter)),
          onLogic_(std::move(onLogic)),
          onExit_(std::move(onExit)),
          canExit_(std::move(canExit)) {}

    void OnEnter() override {
        if (onEnter_) onEnter_(*this);
    }

    void OnLogic() override {
        if (onLogic_) onLogic_(*this);
        if (this->needsExitTime && this->fsm && this->fsm->HasPendingTransition()) AskCanExit();
    }

    void OnExit() override {
        if (onExit_) onExit_(*this);
    }

    void OnExitRequest() override { AskCanExit(); }

private:
    void AskCanExit() {
        if (canExit_ && this->fsm && canExit_(*this)) this->fsm->StateCanExit();
    }

    Action onEnter_;
    Action onLogic_;
    Action onExit_;
    Predicate canExit_;
};

}  // namespace engine::fsm
