#pragma once
// StateMachine: a hierarchical state machine. It is itself a state (with id type TOwnId) so machines
// nest; its own states have id type TStateId; the trigger type is shared by the whole hierarchy. A root
// machine is StateMachine<S, S, T>; Init() starts it, OnLogic() ticks it.
//
// How it runs (the game's agents are written against exactly this):
// - Logic tick: the before-logic action; then the transitions out of the active state are tried in the
//   order they were added (transitions from any state included, interleaved by the order they were
//   added; one from any state never leads back into the active state). A transition without a condition
//   is open; the first open one is taken. Then the logic of the state that is active now runs - the new
//   one if a transition was taken - and finally the after-logic action.
// - Exit time: a state with needsExitTime is left through a transition (or a non-forced request) only once
//   it has declared StateCanExit() since it was entered. Until then the change is held: the state's
//   OnExitRequest() is called (on every tick while the transition stays open), and the moment it declares
//   StateCanExit() the held change happens. The declaration is remembered until the state is left, so a
//   state that declares it before any transition opens is left as soon as one does. A held change that
//   came from a condition is dropped on a tick where no transition is open any more; one that came from a
//   trigger or RequestStateChange() stays until a newer one replaces it. States without needsExitTime are
//   left as soon as a transition opens.
// - Ghost states: right after a ghost state is entered the transitions out of it are tried, so a chain of
//   ghosts resolves within one step. More than kMaxChangesInOneStep changes in one step is taken as a loop:
//   logged, and the machine stays where it is.
// - Triggers: Trigger() tries the active state's trigger transitions for that trigger (in the order
//   added); if none is open it passes the trigger to the active state, so a nested machine sees triggers
//   fired on it or on any of its parents, never ones fired elsewhere or merely ticked.
// - Nested machines: entering one runs before-enter, enters its start state (SetStartState, else the first
//   added), then after-enter. Its logic is before-logic, its own tick, after-logic. Leaving it runs
//   before-exit, the exit of its active state (and so of every deeper level), then after-exit. A nested
//   machine created with needsExitTime declares StateCanExit() to its parent while its parent has a change
//   held for it and its active state has an open exit transition (AddExitTransition) - checked when the
//   parent asks, whenever it enters a state and on each of its ticks.
// - Forced changes (RequestStateChange(id, true), or a transition added with forceInstantly) ignore exit
//   time: every nested level is left, innermost state first, then the target is entered. Changing to the
//   active state re-enters it.
// - Re-entrancy: a change of this machine requested while it is running one of its states' operations or
//   its own actions (so: from inside a state at any depth below it) is carried out as soon as that
//   operation returns, before this machine does anything else. Deeper machines finish their current step
//   first; nothing is exited while its own code is still running.
// - Reset() exits every level; the next Init() starts again from the start state. Init() on a running
//   machine starts it over the same way.
// - Misuse (no states, unknown ids, transitions to or from unknown states, ticking before Init) is
//   logged as an error and changes nothing.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fsm/IStateMachine.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateBase.h"

namespace engine::fsm {

namespace detail {

// State ids in log lines: enumerations and integers as numbers, text as is.
template <class T>
std::string IdText(const T& id) {
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(id)));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(id);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(id));
    } else {
        return "?";
    }
}

}  // namespace detail

template <class TOwnId, class TStateId, class TTrigger>
class StateMachine : public StateBase<TOwnId, TTrigger>, public IStateMachine<TStateId, TTrigger> {
public:
    using Child = StateBase<TStateId, TTrigger>;
    using ChildState = State<TStateId, TTrigger>;
    using Condition = std::function<bool()>;
    using Action = std::function<void(StateMachine&)>;

    // Optional actions around the machine's own enter, logic and exit.
    struct Actions {
        Action beforeEnter;
        Action afterEnter;
        Action beforeLogic;
        Action afterLogic;
        Action beforeExit;
        Action afterExit;
    };

    static constexpr int kMaxChangesInOneStep = 64;

    explicit StateMachine(bool needsExitTime = false, bool isGhostState = false, Actions actions = {})
        : StateBase<TOwnId, TTrigger>(needsExitTime, isGhostState), actions_(std::move(actions)) {}

    // ---- building -------------------------------------------------------------------------------

    // Takes ownership; returns the state, or null (and logs) when the id is taken or the state is null.
    template <class S>
    S* AddState(const TStateId& id, std::unique_ptr<S> state) {
        static_assert(std::is_base_of_v<Child, S>, "a state of this machine must derive from its StateBase");
        if (!state) {
            Log::Error(Name() + ": AddState " + detail::IdText(id) + " without a state; ignored");
            return nullptr;
        }
        if (Find(id) != kNone) {
            Log::Error(Name() + ": state " + detail::IdText(id) + " added twice; the second is ignored");
            return nullptr;
        }
        S* raw = state.get();
        raw->id = id;
        raw->fsm = this;
        states_.push_back(Entry{id, std::move(state), {}, {}, {}});
        dirty_ = true;
        raw->Init();
        return raw;
    }

    // A plain state made of callbacks.
    ChildState* AddState(const TStateId& id, typename ChildState::Action onEnter = {},
                         typename ChildState::Action onLogic = {}, typename ChildState::Action onExit = {},
                         typename ChildState::Predicate canExit = {}, bool needsExitTime = false,
                         bool isGhostState = false) {
        return AddState(
            id, std::make_unique<ChildState>(std::move(onEnter), std::move(onLogic), std::move(onExit),
                                             std::move(canExit), needsExitTime, isGhostState));
    }

    // Default: the first state added.
    void SetStartState(const TStateId& id) { startId_ = id; }

    void AddTransition(const TStateId& from, const TStateId& to, Condition condition = {},
                       bool forceInstantly = false) {
        transitions_.push_back(Transition{from, to, std::move(condition), forceInstantly, kNone});
        dirty_ = true;
    }

    void AddTransitionFromAny(const TStateId& to, Condition condition = {}, bool forceInstantly = false) {
        transitions_.push_back(Transition{std::nullopt, to, std::move(condition), forceInstantly, kNone});
        dirty_ = true;
    }

    void AddTriggerTransition(const TTrigger& trigger, const TStateId& from, const TStateId& to,
                              Condition condition = {}, bool forceInstantly = false) {
        triggerTransitions_.push_back(
            TriggerTransition{trigger, Transition{from, to, std::move(condition), forceInstantly, kNone}});
        dirty_ = true;
    }

    void AddTriggerTransitionFromAny(const TTrigger& trigger, const TStateId& to, Condition condition = {},
                                     bool forceInstantly = false) {
        triggerTransitions_.push_back(TriggerTransition{
            trigger, Transition{std::nullopt, to, std::move(condition), forceInstantly, kNone}});
        dirty_ = true;
    }

    // Marks `from` as a state in which this machine, as a nested machine, may be left (see above).
    void AddExitTransition(const TStateId& from, Condition condition = {}) {
        exitTransitions_.push_back(ExitTransition{from, std::move(condition)});
        dirty_ = true;
    }

    Actions& GetActions() { return actions_; }
    StateMachine& SetBeforeEnter(Action a) { return Set(actions_.beforeEnter, std::move(a)); }
    StateMachine& SetAfterEnter(Action a) { return Set(actions_.afterEnter, std::move(a)); }
    StateMachine& SetBeforeLogic(Action a) { return Set(actions_.beforeLogic, std::move(a)); }
    StateMachine& SetAfterLogic(Action a) { return Set(actions_.afterLogic, std::move(a)); }
    StateMachine& SetBeforeExit(Action a) { return Set(actions_.beforeExit, std::move(a)); }
    StateMachine& SetAfterExit(Action a) { return Set(actions_.afterExit, std::move(a)); }

    // Used in log lines only.
    void SetName(std::string name) { name_ = std::move(name); }
    std::string Name() const { return name_.empty() ? std::string("state machine") : name_; }

    // ---- running --------------------------------------------------------------------------------

    // Root machine: enters the start state (starting over when already running). Nested machine: nothing;
    // it starts when its parent enters it.
    void Init() override {
        if (this->fsm) return;
        if (entered_) OnExit();
        this->timer.Reset();
        OnEnter();
    }

    // Root machine: exits every level. The next Init() starts from the start state.
    void Reset() {
        if (entered_) OnExit();
    }

    void OnEnter() override {
        if (busy_ > 0 || flushing_) {
            Log::Error(Name() + ": entered again from inside its own states; ignored");
            return;
        }
        EnsureBuilt();
        if (states_.empty()) {
            Log::Error(Name() + ": has no states; not started");
            return;
        }
        entered_ = true;
        warnedNotRunning_ = false;
        activeIndex_ = kNone;
        pending_.reset();
        deferred_.reset();
        activeCanExit_ = false;
        RunAction(actions_.beforeEnter);
        if (!entered_) return;
        deferred_ = StartIndex();
        Flush();
        if (!entered_) return;
        RunAction(actions_.afterEnter);
    }

    void OnLogic() override {
        if (!entered_) {
            if (!warnedNotRunning_) {
                Log::Error(Name() + ": ticked while not running (not started, or it has no states); ignored");
                warnedNotRunning_ = true;
            }
            return;
        }
        if (busy_ > 0 || flushing_) {
            Log::Error(Name() + ": ticked from inside its own states; ignored");
            return;
        }
        EnsureBuilt();
        RunAction(actions_.beforeLogic);
        if (activeIndex_ != kNone) {
            if (auto target = ChooseTransition()) ChangeTo(*target);
        }
        if (activeIndex_ != kNone) {
            const size_t active = activeIndex_;
            RunGuarded([&] { states_[active].state->OnLogic(); });
        }
        if (!entered_) return;
        SignalExitIfReady();
        RunAction(actions_.afterLogic);
    }

    void OnExit() override {
        if (!entered_ || exiting_) return;
        exiting_ = true;
        RunAction(actions_.beforeExit);
        if (activeIndex_ != kNone) {
            const size_t active = activeIndex_;
            RunGuarded([&] { states_[active].state->OnExit(); });
        }
        activeIndex_ = kNone;
        pending_.reset();
        deferred_.reset();
        activeCanExit_ = false;
        RunAction(actions_.afterExit);
        entered_ = false;
        exiting_ = false;
    }

    // The parent holds a change for this machine: say whether it may go.
    void OnExitRequest() override { SignalExitIfReady(); }

    bool OnTrigger(const TTrigger& trigger) override { return Trigger(trigger); }

    bool Trigger(const TTrigger& trigger) override {
        if (activeIndex_ == kNone) return false;
        EnsureBuilt();
        const size_t from = activeIndex_;
        for (size_t k = 0; k < states_[from].triggerTransitions.size(); ++k) {
            const TriggerTransition& t = triggerTransitions_[states_[from].triggerTransitions[k]];
            if (!(t.trigger == trigger)) continue;
            const bool open = IsOpen(t.transition.condition);
            if (activeIndex_ != from) return true;  // the condition itself changed the state
            if (!open) continue;
            if (auto target = Request(t.transition.toIndex, t.transition.forceInstantly, true))
                ChangeTo(*target);
            return true;
        }
        bool handled = false;
        RunGuarded([&] { handled = states_[from].state->OnTrigger(trigger); });
        return handled;
    }

    void RequestStateChange(const TStateId& id, bool forceInstantly = false) override {
        EnsureBuilt();
        const size_t target = Find(id);
        if (target == kNone) {
            Log::Error(Name() + ": no state " + detail::IdText(id) + "; change ignored");
            return;
        }
        if (activeIndex_ == kNone) {
            Log::Error(Name() + ": not running; change to " + detail::IdText(id) + " ignored");
            return;
        }
        if (auto now = Request(target, forceInstantly, true)) ChangeTo(*now);
    }

    void StateCanExit() override {
        if (activeIndex_ == kNone) return;
        activeCanExit_ = true;
        if (pending_) ChangeTo(pending_->target);
    }

    bool HasPendingTransition() const override { return pending_.has_value(); }
    bool HasActiveState() const override { return activeIndex_ != kNone; }
    TStateId ActiveStateId() const override {
        return activeIndex_ == kNone ? TStateId{} : states_[activeIndex_].id;
    }
    Child* ActiveState() const { return activeIndex_ == kNone ? nullptr : states_[activeIndex_].state.get(); }
    // Entered and not yet left (a root machine: between Init and Reset).
    bool IsRunning() const { return entered_; }

    bool HasState(const TStateId& id) const { return Find(id) != kNone; }
    Child* GetState(const TStateId& id) const {
        const size_t i = Find(id);
        return i == kNone ? nullptr : states_[i].state.get();
    }
    template <class S>
    S* GetState(const TStateId& id) const {
        return dynamic_cast<S*>(GetState(id));
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Entry {
        TStateId id;
        std::unique_ptr<Child> state;
        // Indices into the lists below, in the order added; rebuilt when the machine changes.
        std::vector<size_t> transitions;
        std::vector<size_t> triggerTransitions;
        std::vector<size_t> exitTransitions;
    };
    struct Transition {
        std::optional<TStateId> from;  // none: from any state
        TStateId to;
        Condition condition;
        bool forceInstantly;
        size_t toIndex;
    };
    struct TriggerTransition {
        TTrigger trigger;
        Transition transition;
    };
    struct ExitTransition {
        TStateId from;
        Condition condition;
    };
    struct Pending {
        size_t target;
        bool explicitRequest;  // from a trigger or RequestStateChange, not from a condition
    };

    // Keeps the busy count right even if a callback throws.
    struct BusyScope {
        explicit BusyScope(int& count) : count(count) { ++count; }
        ~BusyScope() { --count; }
        int& count;
    };

    StateMachine& Set(Action& slot, Action a) {
        slot = std::move(a);
        return *this;
    }

    size_t Find(const TStateId& id) const {
        for (size_t i = 0; i < states_.size(); ++i) {
            if (states_[i].id == id) return i;
        }
        return kNone;
    }

    size_t StartIndex() const {
        if (!startId_) return 0;
        const size_t i = Find(*startId_);
        if (i != kNone) return i;
        Log::Error(Name() + ": start state " + detail::IdText(*startId_) + " does not exist; starting in " +
                   detail::IdText(states_.front().id));
        return 0;
    }

    void EnsureBuilt() {
        if (!dirty_) return;
        dirty_ = false;
        for (Entry& e : states_) {
            e.transitions.clear();
            e.triggerTransitions.clear();
            e.exitTransitions.clear();
        }
        for (size_t i = 0; i < transitions_.size(); ++i) {
            if (Resolve(transitions_[i], "transition")) Attach(transitions_[i], i, &Entry::transitions);
        }
        for (size_t i = 0; i < triggerTransitions_.size(); ++i) {
            Transition& t = triggerTransitions_[i].transition;
            if (Resolve(t, "trigger transition")) Attach(t, i, &Entry::triggerTransitions);
        }
        for (size_t i = 0; i < exitTransitions_.size(); ++i) {
            const size_t from = Find(exitTransitions_[i].from);
            if (from == kNone) {
                Log::Error(Name() + ": exit transition from unknown state " +
                           detail::IdText(exitTransitions_[i].from) + " ignored");
                continue;
            }
            states_[from].exitTransitions.push_back(i);
        }
    }

    bool Resolve(Transition& t, const char* what) {
        t.toIndex = Find(t.to);
        if (t.toIndex == kNone) {
            Log::Error(Name() + ": " + what + " to unknown state " + detail::IdText(t.to) + " ignored");
            return false;
        }
        if (t.from && Find(*t.from) == kNone) {
            Log::Error(Name() + ": " + what + " from unknown state " + detail::IdText(*t.from) + " ignored");
            return false;
        }
        return true;
    }

    void Attach(const Transition& t, size_t index, std::vector<size_t> Entry::*list) {
        if (t.from) {
            (states_[Find(*t.from)].*list).push_back(index);
            return;
        }
        for (size_t s = 0; s < states_.size(); ++s) {
            if (s != t.toIndex) (states_[s].*list).push_back(index);
        }
    }

    // Runs user code of a state or an action; a change requested meanwhile is carried out afterwards.
    template <class F>
    void RunGuarded(F&& f) {
        {
            BusyScope scope(busy_);
            f();
        }
        if (busy_ == 0 && deferred_ && !flushing_ && !exiting_) Flush();
    }

    void RunAction(const Action& action) {
        if (action) RunGuarded([&] { action(*this); });
    }

    bool IsOpen(const Condition& condition) {
        if (!condition) return true;
        bool open = false;
        RunGuarded([&] { open = condition(); });
        return open;
    }

    // The first open transition out of the active state: returns the target to change to now, or none
    // (nothing open, or the change is held for exit time).
    std::optional<size_t> ChooseTransition() {
        const size_t from = activeIndex_;
        for (size_t k = 0; k < states_[from].transitions.size(); ++k) {
            const Transition& t = transitions_[states_[from].transitions[k]];
            const bool open = IsOpen(t.condition);
            if (activeIndex_ != from) return std::nullopt;
            if (open) return Request(t.toIndex, t.forceInstantly, false);
        }
        if (pending_ && !pending_->explicitRequest) pending_.reset();
        return std::nullopt;
    }

    std::optional<size_t> Request(size_t target, bool force, bool explicitRequest) {
        const size_t from = activeIndex_;
        Child& active = *states_[from].state;
        if (force || !active.needsExitTime || activeCanExit_) return target;
        pending_ = Pending{target, explicitRequest};
        RunGuarded([&] { active.OnExitRequest(); });
        return std::nullopt;
    }

    void ChangeTo(size_t target) {
        deferred_ = target;
        Flush();
    }

    // Carries out the requested change and whatever it leads to (ghost states, requests made by the
    // states entered), unless the machine is inside user code, which then does it on return.
    void Flush() {
        if (flushing_ || busy_ > 0 || exiting_) return;
        flushing_ = true;
        int steps = 0;
        bool changed = false;
        while (deferred_ && entered_) {
            if (++steps > kMaxChangesInOneStep) {
                Log::Error(Name() + ": more than " + std::to_string(kMaxChangesInOneStep) +
                           " state changes in one step (a loop of ghost states?); stopped in " +
                           detail::IdText(ActiveStateId()));
                deferred_.reset();
                break;
            }
            const size_t target = *deferred_;
            deferred_.reset();
            DoChange(target);
            changed = true;
            if (!deferred_ && activeIndex_ != kNone && states_[activeIndex_].state->isGhostState) {
                if (auto next = ChooseTransition()) deferred_ = next;
            }
        }
        flushing_ = false;
        if (changed && entered_) SignalExitIfReady();
    }

    void DoChange(size_t target) {
        if (activeIndex_ != kNone) {
            const size_t old = activeIndex_;
            RunGuarded([&] { states_[old].state->OnExit(); });
            if (!entered_) return;  // the machine itself was left from inside that exit
        }
        activeIndex_ = target;
        pending_.reset();
        activeCanExit_ = false;
        Child& state = *states_[target].state;
        state.timer.Reset();
        RunGuarded([&] { state.OnEnter(); });
    }

    void SignalExitIfReady() {
        if (!this->needsExitTime || !this->fsm || activeIndex_ == kNone) return;
        if (!this->fsm->HasPendingTransition()) return;
        const size_t active = activeIndex_;
        for (size_t k = 0; k < states_[active].exitTransitions.size(); ++k) {
            const bool open = IsOpen(exitTransitions_[states_[active].exitTransitions[k]].condition);
            if (activeIndex_ != active) return;
            if (open) {
                this->fsm->StateCanExit();
                return;
            }
        }
    }

    // deques: user code may add states or transitions while the machine walks them.
    std::deque<Entry> states_;
    std::deque<Transition> transitions_;
    std::deque<TriggerTransition> triggerTransitions_;
    std::deque<ExitTransition> exitTransitions_;
    std::optional<TStateId> startId_;
    Actions actions_;
    std::string name_;

    size_t activeIndex_ = kNone;
    std::optional<Pending> pending_;
    std::optional<size_t> deferred_;  // a change to carry out once user code returns
    bool activeCanExit_ = false;
    bool entered_ = false;
    bool exiting_ = false;
    bool flushing_ = false;
    bool dirty_ = true;
    bool warnedNotRunning_ = false;
    int busy_ = 0;
};

}  // namespace engine::fsm
