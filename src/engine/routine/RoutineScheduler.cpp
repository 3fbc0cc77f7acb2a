/*
 * Keeps the started routines and resumes those whose wait is over, in a normal phase and an
 * end-of-frame phase. Start runs a routine at once through StartState and Resume; later RunPhase
 * walks the start order, asks IsDue and resumes, and Finish passes control on to waiting parents.
 * Stopping goes through StopState, which marks a routine as ended first and leaves its frame to a
 * Graveyard. The shared state has no lock, so calls must come from one thread.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineState.h"

namespace engine {

using detail::RoutineState;
using detail::RoutineStatus;
using detail::RoutineWait;
using StatePtr = std::shared_ptr<RoutineState>;

namespace {

// Float frame deltas summed into a double drift a little under the exact sum; without this slack
// Wait(0.7f) at a 0.7 s delta could take two frames.
constexpr double kTimeSlack = 1e-5;

struct Scheduler {
    std::vector<StatePtr> order;  // start order; ended entries are compacted out between phases
    // Holds the Running routines, nested ones included, by id. Ids start at 1, so an empty handle
    // finds nothing.
    std::unordered_map<uint64_t, StatePtr> running;
    uint64_t nextId = 1;
    uint64_t phaseSerial = 0;
    bool inPhase = false;
};

Scheduler& S() {
    // Never destroyed: routine frames may hold objects whose destructors must not run during exit.
    static Scheduler* scheduler = new Scheduler;
    return *scheduler;
}

// Frames and predicates of stopped routines, destroyed only after the bookkeeping is done, because their
// destructors may call back into the scheduler.
struct Graveyard {
    std::vector<std::coroutine_handle<>> frames;
    std::vector<std::function<bool()>> predicates;
    Graveyard() = default;
    Graveyard(const Graveyard&) = delete;
    Graveyard& operator=(const Graveyard&) = delete;
    ~Graveyard() {
        // Code called back from here collects into Graveyards of its own, so this vector does not
        // change during the loop.
        for (auto frame : frames) frame.destroy();
        frames.clear();
        predicates.clear();
    }
};

std::string Describe(const RoutineState& s) {
    if (!s.name.empty()) return "routine '" + s.name + "'";
    return "routine #" + std::to_string(s.id);
}

void Bury(RoutineState& s, Graveyard& grave) {
    if (s.frame) grave.frames.push_back(s.frame);
    s.frame = {};
    if (s.predicate) grave.predicates.push_back(std::move(s.predicate));
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    s.predicate = nullptr;
    s.destroyPending = false;
}

// Ends a running routine and, recursively, the nested ones it started. The status changes before
// the children are stopped, so a child that is stopped does not wake this routine as its waiter.
// Calling it again for an ended routine does nothing.
void StopState(const StatePtr& s, Graveyard& grave) {
    if (s->status != RoutineStatus::Running) return;
    Scheduler& sch = S();
    s->status = RoutineStatus::Finished;
    sch.running.erase(s->id);

    auto children = std::move(s->children);
    s->children.clear();
    for (auto& weak : children) {
        if (auto child = weak.lock()) StopState(child, grave);
    }

    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& weak : waiters) {
        auto w = weak.lock();
        if (!w || w->status != RoutineStatus::Running || w->wait != RoutineWait::Child || w->awaited != s)
            continue;
        // Waiters are not resumed on the spot. Stamped with the current serial, they become due in
        // the next normal phase, never in the one now running.
        w->wait = RoutineWait::Ready;
        w->waitPhase = sch.phaseSerial;
        w->awaited.reset();
    }

    s->awaited.reset();
    // The routine or its predicate is on the call stack, so destroying it now would pull the frame
    // from under running code. AfterResume does it once busy is back to 0.
    if (s->busy > 0) {
        s->destroyPending = true;
    } else {
        Bury(*s, grave);
    }
}

void Resume(const StatePtr& s);

// A routine ran to its end (or threw): release it and resume those waiting for it, in this same phase.
void Finish(const StatePtr& s) {
    Scheduler& sch = S();
    s->status = RoutineStatus::Finished;
    sch.running.erase(s->id);
    if (s->error) {
        try {
            std::rethrow_exception(s->error);
        } catch (const std::exception& e) {
            Log::Error("Stopped " + Describe(*s) + " after an error: " + e.what());
        } catch (...) {
            Log::Error("Stopped " + Describe(*s) + " after an unknown error");
        }
        s->error = nullptr;
    }
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    {
        // This scope ends before the waiters resume, so the locals of the finished routine are
        // destroyed before its parent continues.
        Graveyard grave;
        auto children = std::move(s->children);
        s->children.clear();
        for (auto& weak : children) {
            if (auto child = weak.lock()) StopState(child, grave);
        }
        s->awaited.reset();
        Bury(*s, grave);
    }
    for (auto& weak : waiters) {
        auto w = weak.lock();
        // Checked again for each waiter, since the destructors above or a waiter resumed earlier
        // may have stopped it.
        if (!w || w->status != RoutineStatus::Running || w->wait != RoutineWait::Child || w->awaited != s)
            continue;
        Resume(w);
    }
}

// Settles what the routine did while it ran: stopped meanwhile, its frame is released now; run to
// its end, it is finished; otherwise it stays suspended.
void AfterResume(const StatePtr& s) {
    if (s->status == RoutineStatus::Finished) {
        if (s->destroyPending && s->busy == 0) {
            Graveyard grave;
            Bury(*s, grave);
        }
        return;
    }
    if (s->frame && s->frame.done()) Finish(s);
}

void Resume(const StatePtr& s) {
    if (s->status != RoutineStatus::Running || !s->frame || s->busy > 0) return;
    s->wait = RoutineWait::None;
    s->awaited.reset();
    if (s->predicate) {
        Graveyard grave;
        grave.predicates.push_back(std::move(s->predicate));
        s->predicate = nullptr;
    }
    // Makes a stop from inside the routine defer the destruction of its frame.
    ++s->busy;
    s->frame.resume();
    --s->busy;
    AfterResume(s);
}

void StartState(const StatePtr& s, const void* owner, std::string name, const void* subject) {
    Scheduler& sch = S();
    s->id = sch.nextId++;
    s->owner = owner;
    s->subject = subject;
    s->name = std::move(name);
    s->status = RoutineStatus::Running;
    sch.order.push_back(s);
    sch.running.emplace(s->id, s);
    // Comes last, because the routine's first steps may stop it or ask for its handle and need the
    // id and the entries above.
    Resume(s);
}

void Compact() {
    Scheduler& sch = S();
    std::erase_if(sch.order, [](const StatePtr& s) { return s->status != RoutineStatus::Running; });
}

// Checks a predicate wait; stops the routine when the predicate throws.
bool PredicateHolds(const StatePtr& s) {
    if (!s->predicate) return true;
    bool result = false;
    std::string failure;
    // Counts as busy, so a predicate that stops its own routine is not destroyed while it runs.
    ++s->busy;
    try {
        result = s->predicate();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    --s->busy;
    if (s->status != RoutineStatus::Running) {
        AfterResume(s);  // stopped from inside its own predicate
        return false;
    }
    if (!failure.empty()) {
        Log::Error("Stopped " + Describe(*s) + " after an error in its wait condition: " + failure);
        Graveyard grave;
        StopState(s, grave);
        return false;
    }
    return result;
}

// Decides whether a wait is over. Timed and next-frame waits need a later frame, so even a wait of
// 0 seconds lasts until the next one. Ready and Until need just a later phase and may resume in
// the same frame. Child waits are not polled: Finish resumes them, or StopState turns them into
// Ready.
bool IsDue(const StatePtr& s, bool endOfFrame) {
    Scheduler& sch = S();
    const bool earlierPhase = s->waitPhase < sch.phaseSerial;
    const bool laterFrame = FrameTime::FrameCount() > s->waitFrame;
    switch (s->wait) {
        case RoutineWait::EndOfFrame: return endOfFrame && earlierPhase;
        case RoutineWait::None:
        case RoutineWait::Child: return false;
        default: break;
    }
    if (endOfFrame) return false;
    switch (s->wait) {
        case RoutineWait::Seconds:
            return laterFrame && FrameTime::Time() - s->waitStart + kTimeSlack >= s->waitSeconds;
        case RoutineWait::Realtime:
            return laterFrame && FrameTime::UnscaledTime() - s->waitStart + kTimeSlack >= s->waitSeconds;
        case RoutineWait::NextFrame: return laterFrame;
        case RoutineWait::Ready: return earlierPhase;
        // The phase test comes first, so the predicate is not called in the phase in which the
        // wait began.
        case RoutineWait::Until: return earlierPhase && PredicateHolds(s);
        default: return false;
    }
}

void RunPhase(bool endOfFrame) {
    Scheduler& sch = S();
    if (sch.inPhase) {
        Log::Error("Routine phase started from inside a routine phase; ignored");
        return;
    }
    sch.inPhase = true;
    ++sch.phaseSerial;
    const size_t count = sch.order.size();
    // Routines started during the phase are appended beyond count and left for the next one. The
    // second bound matters when a routine calls Clear, which empties the list in the middle of the
    // walk.
    for (size_t i = 0; i < count && i < sch.order.size(); ++i) {
        StatePtr s = sch.order[i];
        if (s->status != RoutineStatus::Running || s->busy > 0) continue;
        if (IsDue(s, endOfFrame)) Resume(s);
    }
    Compact();
    sch.inPhase = false;
}

template <class Match>
void StopMatching(Match match) {
    Scheduler& sch = S();
    // Declared before the Graveyard, so the states outlive the destruction of their frames. A
    // victim already stopped as the child of an earlier one is skipped by StopState.
    std::vector<StatePtr> victims;
    for (const StatePtr& s : sch.order) {
        if (s->status == RoutineStatus::Running && match(*s)) victims.push_back(s);
    }
    Graveyard grave;
    for (const StatePtr& s : victims) StopState(s, grave);
}

}  // namespace

namespace detail {

uint64_t RoutinePhaseSerial() { return S().phaseSerial; }

// Returns true to keep the parent suspended and false to let it continue at once. A child not
// started yet is started here with the parent's owner and subject and runs to its first
// suspension, during which it may finish or even stop the parent; hence the two checks after
// StartState.
bool AwaitChild(RoutineState& parentRef, const std::shared_ptr<RoutineState>& child) {
    if (parentRef.status != RoutineStatus::Running) return true;  // stopped: never continue
    if (!child || !child->frame || child->status == RoutineStatus::Finished) return false;
    StatePtr parent = parentRef.shared_from_this();
    if (child == parent) {
        Log::Error("A routine cannot wait for itself; " + Describe(*parent) + " continues");
        return false;
    }
    // A long-lived routine may await many children in turn; keep only the live entries.
    std::erase_if(parent->children, [](const std::weak_ptr<RoutineState>& w) {
        auto c = w.lock();
        return !c || c->status != RoutineStatus::Running;
    });
    std::erase_if(child->waiters, [&child](const std::weak_ptr<RoutineState>& w) {
        auto c = w.lock();
        return !c || c->status != RoutineStatus::Running || c->awaited != child;
    });
    if (child->status == RoutineStatus::Created) {
        parent->children.push_back(child);
        StartState(child, parent->owner, {}, parent->subject);
        if (parent->status != RoutineStatus::Running) return true;
        if (child->status != RoutineStatus::Running) return false;  // finished without suspending
    }
    parent->Suspend(RoutineWait::Child);
    parent->awaited = child;
    child->waiters.push_back(parent);
    return true;
}

}  // namespace detail

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::string name,
                                      const void* subject) {
    StatePtr s = routine.state_;
    if (!s || !s->frame) {
        if (s && s->status == RoutineStatus::Finished) {
            Log::Error("Cannot start " + Describe(*s) + " again: it has ended");
        } else {
            Log::Error("Cannot start an empty routine");
        }
        return {};
    }
    if (s->status == RoutineStatus::Running) {
        Log::Error("Cannot start " + Describe(*s) + " twice");
        return RoutineHandle{s->id};
    }
    Scheduler& sch = S();
    // Not during a phase, because RunPhase walks the list by index and erasing would shift entries
    // past it. With 10 routines running, the list is compacted once it holds more than 84 entries.
    if (!sch.inPhase && sch.order.size() > 2 * sch.running.size() + 64) Compact();
    StartState(s, owner, std::move(name), subject);
    // The routine may already have ended during its first run; the handle then reads as not
    // running.
    return RoutineHandle{s->id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Scheduler& sch = S();
    auto it = sch.running.find(handle.id);
    if (it == sch.running.end()) return;
    // A copy, because StopState erases the map entry that `it` refers to.
    StatePtr s = it->second;
    Graveyard grave;
    StopState(s, grave);
}

// Has no effect on a routine that was not started, which can still be started afterwards.
void RoutineScheduler::Stop(const Routine& routine) {
    StatePtr s = routine.state_;
    if (!s) return;
    Graveyard grave;
    StopState(s, grave);
}

void RoutineScheduler::StopByName(const void* owner, std::string_view name) {
    StopMatching([&](const RoutineState& s) { return s.owner == owner && s.name == name; });
}

void RoutineScheduler::StopAll(const void* owner) {
    StopMatching([&](const RoutineState& s) { return s.owner == owner; });
}

void RoutineScheduler::StopFor(const void* object) {
    // Without this test a null object would match routines that have no owner or no subject.
    if (!object) return;
    StopMatching([&](const RoutineState& s) { return s.owner == object || s.subject == object; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) { return S().running.count(handle.id) != 0; }

void RoutineScheduler::ResumeDue() { RunPhase(false); }

void RoutineScheduler::ResumeEndOfFrame() { RunPhase(true); }

void RoutineScheduler::Clear() {
    Scheduler& sch = S();
    // Taken out first, so a routine started by a destructor while the frames below are destroyed
    // goes into the emptied list and keeps running. Ids continue to count up, so old handles do
    // not come to name new routines.
    std::vector<StatePtr> all = std::move(sch.order);
    sch.order.clear();
    {
        Graveyard grave;
        for (const StatePtr& s : all) StopState(s, grave);
    }
}

size_t RoutineScheduler::Count() { return S().running.size(); }

}  // namespace engine
