/*
 * Turns each call on a Sequence handle into an edit of the SequenceCore behind it and returns the
 * handle, so calls can be chained. Create() makes the core and registers it with TweenManager; the
 * timeline calls then only choose a start time and leave checking and placement to the core. An
 * empty handle yields a null core and the edit is skipped. The settings at the end run Tween's own
 * versions.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
detail::SequenceCore* Core(const std::shared_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore*>(core.get());  // a Sequence is only ever made by Create()
}
}  // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    TweenManager::Add(core);
    return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
    // The current duration is the start time, read before AddTween lengthens it: after a 0.5 s
    // tween, a 0.25 s one starts at 0.5 and the duration becomes 0.75.
    if (auto* s = Core(core_)) s->AddTween(s->duration, tween.core_);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // An interval leaves lastStart alone, so a Join after AppendInterval still lines up with the
    // item before the interval.
    if (auto* s = Core(core_)) s->AddTween(s->lastStart, tween.core_);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (auto* s = Core(core_)) s->AddTween(time, tween.core_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Core(core_)) s->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Core(core_)) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A callback takes no time, so an item appended next gets the same start; it is handled after
    // the callback because equal starts keep the order added.
    if (auto* s = Core(core_)) s->AddCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto* s = Core(core_)) s->AddCallback(time, std::move(callback));
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    // Tween's version returns Tween&, which would end a chain of Append calls; these wrappers keep
    // the Sequence type.
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    Tween::SetUnscaled(unscaled);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return *this;
}

Sequence& Sequence::SetLink(std::weak_ptr<void> token) {
    Tween::SetLink(std::move(token));
    return *this;
}

}  // namespace engine
