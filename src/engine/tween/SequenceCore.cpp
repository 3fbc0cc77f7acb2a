/*
 * Keeps the timeline's entries sorted by start time and moves a play position through them. The
 * editing calls check, insert and lengthen while the sequence has not begun; after that ApplyAt
 * turns a loop number and a time into moves forward or backward, and ProcessAt brings every due
 * entry up to a given position. The fired and done marks record what a forward pass has already
 * handled. Callbacks may end the sequence in the middle of a move, so each helper reports false
 * then and its callers stop at once.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
// NaN, infinite and negative times become 0, which keeps the sort order and the length well
// defined.
double Sanitize(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }
}  // namespace

bool SequenceCore::Editable(const char* action) const {
    // A sequence that has ended refuses edits without a log entry; one that is playing or nested
    // logs the action.
    if (!Alive()) return false;
    if (started || updates > 0 || nested) {
        Log::Error(std::string("Sequence: cannot ") + action +
                   " once it is playing or inside another sequence");
        return false;
    }
    return true;
}

void SequenceCore::Insert(Entry entry) {
    // upper_bound places the entry after those with an equal start. ProcessAt stops at the first
    // entry that lies ahead, so it depends on this order.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                               [](double t, const Entry& e) { return t < e.start; });
    entries_.insert(at, std::move(entry));
}

void SequenceCore::AddTween(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!Editable("add a tween")) return;
    if (!tween) {
        Log::Error("Sequence: cannot add an empty tween");
        return;
    }
    if (tween.get() == this) {
        Log::Error("Sequence: cannot add a sequence to itself");
        return;
    }
    // A tween has one driver: in two timelines it would be sent to two different times in the same
    // step.
    if (tween->nested) {
        Log::Error("Sequence: the tween already belongs to a sequence");
        return;
    }
    if (!tween->Alive() || tween->started || tween->updates > 0) {
        Log::Error("Sequence: only a tween that has not started can be added");
        return;
    }
    // The length below is computed from the tween's span, so the tween needs an end.
    if (tween->loops < 0) {
        Log::Warning("Sequence: endless loops are not possible inside a sequence; the tween plays once");
        tween->loops = 1;
    }
    at = Sanitize(at);
    tween->nested = true;
    Entry entry;
    entry.start = at;
    entry.tween = tween;
    Insert(std::move(entry));
    lastStart = at;
    // The length grows only when the tween ends past it: in a 1 s timeline, a 0.5 s tween at 0.2
    // leaves 1.0, while one at 0.8 makes it 1.3.
    SetLength(std::max(length_, at + tween->Span()));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    if (!Editable("add a callback")) return;
    if (!callback) {
        Log::Error("Sequence: cannot add an empty callback");
        return;
    }
    at = Sanitize(at);
    Entry entry;
    entry.start = at;
    entry.callback = MakeFn(std::move(callback));
    Insert(std::move(entry));
    lastStart = at;
    SetLength(std::max(length_, at));
}

void SequenceCore::AddInterval(double seconds) {
    if (!Editable("add an interval")) return;
    // An interval is only extra length, with no entry of its own; the next Append starts behind
    // it.
    SetLength(length_ + Sanitize(seconds));
}

void SequenceCore::PrependInterval(double seconds) {
    if (!Editable("add an interval")) return;
    seconds = Sanitize(seconds);
    // Every start moves by the same amount, so the entries stay sorted.
    for (Entry& e : entries_) e.start += seconds;
    lastStart += seconds;
    SetLength(length_ + seconds);
}

void SequenceCore::SetLength(double length) {
    // Lengths add up in double; the float copy is what the base class and Append read.
    length_ = length;
    duration = static_cast<float>(length);
}

void SequenceCore::ResetMarks() {
    for (Entry& e : entries_) e.fired = e.done = false;
}

void SequenceCore::ApplyAt(int loop, float loopTime) {
    // The float duration may round below the exact timeline length; the end of a loop is its exact end.
    const double target = loopTime >= duration ? length_ : loopTime;
    // Example with a 1 s Restart loop: from 0.75 in loop 0 to 0.25 in loop 1, the entries play on
    // to 1.0, are rewound to 0, have their marks cleared, then play to 0.25.
    if (loop != loop_) {
        // Finish the pass under way, then begin the new loop (loops skipped in a single step are not
        // played through).
        if (forward_) {
            if (!MoveForward(position_, length_)) return;
        } else {
            if (!MoveBackward(position_, 0.0)) return;
        }
        loop_ = loop;
        if (loopType == LoopType::Restart) {
            // Rewinding returns the tweens to their starting values before the new pass plays them
            // again.
            if (!MoveBackward(length_, 0.0)) return;
            forward_ = true;
            position_ = 0.0;
            ResetMarks();
        } else {
            // Yoyo passes alternate: even loops run from 0 up, odd ones from the end down.
            // Callbacks run only on the way up; the way down merely re-arms them.
            forward_ = loop % 2 == 0;
            position_ = forward_ ? 0.0 : length_;
            if (forward_) ResetMarks();
        }
    }
    // An equal target counts as forward, so a first step to time 0 still runs the entries that
    // start at 0.
    if (target >= position_) {
        if (!MoveForward(position_, target)) return;
    } else {
        if (!MoveBackward(position_, target)) return;
    }
    position_ = target;
}

bool SequenceCore::MoveForward(double from, double to) {
    double current = from;
    bool first = true;
    // The first round runs even when from equals to, for entries due exactly there.
    while (first || current < to) {
        first = false;
        // Stop at every start and end on the way so that events happen in time order.
        double next = to;
        for (const Entry& e : entries_) {
            // Strict comparisons make each stop later than the last, so the loop ends. From 0.4 to
            // 1.2, with a callback at 0.5 and a tween ending at 1.0, the stops are 0.5, 1.0 and
            // 1.2.
            if (e.start > current && e.start < next) next = e.start;
            if (e.tween) {
                const double end = e.start + e.tween->Span();
                if (end > current && end < next) next = end;
            }
        }
        if (!ProcessAt(next)) return false;
        current = next;
    }
    return true;
}

bool SequenceCore::ProcessAt(double position) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.start > position) break;
        if (e.callback) {
            if (e.fired) continue;
            // Marked before the call, so that a callback which moves this sequence again does not
            // run itself twice.
            e.fired = true;
            // The local copy keeps the function alive while it runs: killing the sequence inside
            // it releases the entries, after which e must not be touched.
            auto callback = e.callback;
            (*callback)();
            if (!Alive()) return false;
            continue;
        }
        if (e.done) continue;
        std::shared_ptr<TweenCore> tween = e.tween;
        if (!tween->Alive()) {
            e.done = true;
            continue;
        }
        if (tween->LinkExpired()) {
            tween->KillSilently();
            e.done = true;
            continue;
        }
        const double span = tween->Span();
        // Time past the tween's end is cut to its span: one starting at 0.2 with span 0.5 gets 0.5
        // at position 1.0 and is then marked done, so later stops leave it alone.
        const double local = std::min(position - e.start, span);
        tween->GotoTime(local);
        if (!Alive()) return false;
        if (local >= span) entries_[i].done = true;
    }
    return true;
}

bool SequenceCore::MoveBackward(double from, double to) {
    // Last entry first, so where several tweens set the same value the earliest one has the final
    // word.
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (e.callback) {
            // A callback is re-armed once the position is before its start. One at time 0 can
            // never be passed that way, hence the extra test for a full rewind.
            if (e.start > to || to <= 0.0) e.fired = false;
            continue;
        }
        std::shared_ptr<TweenCore> tween = e.tween;
        if (!tween->Alive() || !tween->started) continue;
        const double span = tween->Span();
        // Tweens wholly outside the stretch are left alone: going from 1.0 to 0.6 does not touch
        // one that ended at 0.5.
        if (e.start > from || e.start + span < to) continue;
        if (tween->LinkExpired()) {
            tween->KillSilently();
            continue;
        }
        tween->GotoTime(std::clamp(to - e.start, 0.0, span));
        if (!Alive()) return false;
        // Going forward again must drive this tween again.
        entries_[i].done = false;
    }
    return true;
}

void SequenceCore::Release() {
    // The list is emptied before the tweens are killed, so a ProcessAt loop still running further
    // up the call stack finds nothing left to visit.
    auto entries = std::move(entries_);
    entries_.clear();
    for (Entry& e : entries) {
        if (e.tween) e.tween->KillSilently();
    }
    TweenCore::Release();
}

}  // namespace engine::detail
