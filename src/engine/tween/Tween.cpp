/*
 * Creates tweens and carries out the calls made on their handles. Each factory checks its
 * callbacks, fills in a core of the fitting kind, registers it with TweenManager and returns a
 * handle sharing it. Settings change the core only while it is alive, and those that shape its
 * timing only before it starts. Calls that can run user callbacks at once go through Guarded, so
 * an exception ends the tween and does not reach the caller.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// NaN, infinite and negative times become 0.
float Seconds(float s) { return std::isfinite(s) && s > 0.0f ? s : 0.0f; }

// A tween with nothing to show: the timing of a delayed call.
class EmptyTweenCore final : public detail::TweenCore {
protected:
    void ApplyAt(int, float) override {}
};

// Runs a control call; a callback that throws ends its tween instead of reaching the caller.
template <class F>
void Guarded(const std::shared_ptr<detail::TweenCore>& core, F&& call) {
    // KillSilently is used after a failure so that no further callback of the same tween runs. The
    // core must be held by the caller for the whole call, since it is needed again here.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: a callback failed, tween killed: ") + e.what());
        core->KillSilently();
    } catch (...) {
        Log::Error("Tween: a callback failed, tween killed");
        core->KillSilently();
    }
}

}  // namespace

template <class T>
Tween Tween::MakeTo(std::function<T()> getter, std::function<void(const T&)> setter, T endValue,
                    float duration) {
    // The empty handle returned here ignores the settings chained onto it, so a failed creation
    // needs no check by the caller.
    if (!getter || !setter) {
        Log::Error("Tween::To needs a getter and a setter");
        return {};
    }
    auto core = std::make_shared<detail::ValueTweenCore<T>>();
    core->getter = detail::MakeFn(std::move(getter));
    core->setter = detail::MakeFn(std::move(setter));
    core->target = endValue;
    core->duration = Seconds(duration);
    TweenManager::Add(core);
    return Tween(core);
}

// The body of MakeTo is visible only in this file, so each type that kTweenable admits needs a
// line here; a type added there alone would compile in To() and then fail to link.
template Tween Tween::MakeTo<float>(std::function<float()>, std::function<void(const float&)>, float, float);
template Tween Tween::MakeTo<int>(std::function<int()>, std::function<void(const int&)>, int, float);
template Tween Tween::MakeTo<Vec2>(std::function<Vec2()>, std::function<void(const Vec2&)>, Vec2, float);
template Tween Tween::MakeTo<Vec3>(std::function<Vec3()>, std::function<void(const Vec3&)>, Vec3, float);
template Tween Tween::MakeTo<Vec4>(std::function<Vec4()>, std::function<void(const Vec4&)>, Vec4, float);
template Tween Tween::MakeTo<Quat>(std::function<Quat()>, std::function<void(const Quat&)>, Quat, float);
template Tween Tween::MakeTo<Color>(std::function<Color()>, std::function<void(const Color&)>, Color, float);

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    if (!onValue) {
        Log::Error("Tween::Value needs a value callback");
        return {};
    }
    auto core = std::make_shared<detail::ValueTweenCore<float>>();
    // The wrapper adapts a callback taking a float by value to the core's setter, which takes a
    // const reference.
    core->setter = detail::MakeFn(
        std::function<void(const float&)>([onValue = std::move(onValue)](const float& v) { onValue(v); }));
    core->start = from;
    core->target = to;
    // This tween has no getter to read a start from; the start is the one set above, and the flag
    // marks it as given.
    core->fixedStart = true;
    core->duration = Seconds(duration);
    TweenManager::Add(core);
    return Tween(core);
}

Tween Tween::Text(std::string text, float duration, std::function<void(const std::string&)> setter) {
    if (!setter) {
        Log::Error("Tween::Text needs a setter");
        return {};
    }
    auto core = std::make_shared<detail::TextTweenCore>();
    // Counted before the move on the next line, which leaves text without its contents.
    core->length = Utf8Length(text);
    core->text = std::move(text);
    core->setter = detail::MakeFn(std::move(setter));
    core->duration = Seconds(duration);
    TweenManager::Add(core);
    return Tween(core);
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    auto core = std::make_shared<EmptyTweenCore>();
    // The wait is the tween's delay and the callback its completion, so a later SetDelay changes
    // the wait and a later OnComplete replaces the callback.
    core->delay = Seconds(delay);
    core->onComplete = detail::MakeFn(std::move(callback));
    TweenManager::Add(core);
    return Tween(core);
}

Tween& Tween::SetEase(Ease ease) {
    if (!IsActive()) return *this;
    // SequenceCore places its entries by plain time and never applies a curve, so another ease
    // would have no effect.
    if (core_->IsSequence() && ease != Ease::Linear) {
        Log::Warning("Tween: a sequence eases linearly only; ease ignored");
        return *this;
    }
    core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!IsActive()) return *this;
    // A sequence takes a tween's span, delay included, into its own length when the tween is
    // added; a later change would no longer match that timeline.
    if (!core_->TimingEditable()) {
        Log::Warning("Tween: delay ignored, the tween has started or belongs to a sequence");
        return *this;
    }
    core_->delay = Seconds(seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (IsActive()) core_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (!IsActive()) return *this;
    if (!core_->TimingEditable()) {
        Log::Warning("Tween: loops ignored, the tween has started or belongs to a sequence");
        return *this;
    }
    // Any negative count means forever and 0 counts as one pass: -5 gives -1, 0 gives 1, 3 gives
    // 3.
    core_->loops = count < 0 ? -1 : std::max(count, 1);
    core_->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (!IsActive()) return *this;
    if (core_->started) {
        Log::Warning("Tween: relative ignored, the tween has started");
        return *this;
    }
    core_->relative = relative;
    return *this;
}

Tween& Tween::From() {
    if (!IsActive()) return *this;
    // MakeFrom applies a value at once and so runs the setter, which may drop the handle this was
    // called on; the local copy keeps the core alive.
    auto core = core_;
    bool done = false;
    Guarded(core, [&] { done = core->MakeFrom(); });
    // When the setter threw, the core is already dead and the error logged, so this warning is
    // left out.
    if (!done && core->Alive()) Log::Warning("Tween: From() needs a value tween that has not started");
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    // A new callback replaces the earlier one. On an ended tween it is discarded, so its captures
    // are not kept alive by a core that will not run it.
    if (IsActive()) core_->onUpdate = detail::MakeFn(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (IsActive()) core_->onComplete = detail::MakeFn(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (IsActive()) core_->onKill = detail::MakeFn(std::move(callback));
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<void> token) {
    if (!IsActive()) return *this;
    // An empty weak_ptr also reports itself as expired, so a separate flag is needed to tell a
    // tween without a link from one whose object is gone.
    core_->hasLink = true;
    core_->link = std::move(token);
    return *this;
}

bool Tween::IsActive() const { return core_ && core_->Alive(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
// Stays false for a killed tween and for an empty handle, so it is not the opposite of IsActive().
bool Tween::IsComplete() const { return core_ && core_->life == detail::TweenCore::Life::Completed; }

float Tween::Elapsed() const {
    if (!core_) return 0.0f;
    // The core's time includes the delay. With a 0.5 s delay, time 2.0 gives 1.5 if the span
    // reaches that far, and time 0.2 gives -0.3, which is clamped to 0.
    const double played = core_->time - core_->delay;
    return static_cast<float>(std::clamp(played, 0.0, core_->Span() - core_->delay));
}

float Tween::Duration() const { return core_ ? core_->duration : 0.0f; }
float Tween::Delay() const { return core_ ? core_->delay : 0.0f; }

void Tween::Complete() {
    auto core = core_;  // the callbacks may drop the caller's handle
    if (core) Guarded(core, [&] { core->Complete(); });
}

void Tween::Kill(bool complete) {
    // Held locally for the same reason as in Complete(): OnKill may destroy the object that owns
    // this handle.
    auto core = core_;
    if (core) Guarded(core, [&] { core->Kill(complete); });
}

void Tween::Pause() {
    if (!IsActive()) return;
    // SequenceCore moves its tweens directly and does not look at their paused flag, so setting it
    // here would not stop them.
    if (core_->nested) {
        Log::Warning("Tween: a tween inside a sequence pauses with its sequence");
        return;
    }
    core_->paused = true;
}

void Tween::Play() {
    if (IsActive()) core_->paused = false;
}

}  // namespace engine
