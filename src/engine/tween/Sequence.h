#pragma once
// Sequence: a tween made of other tweens and callbacks laid out on a timeline. Build it right after
// Create(), before it first steps; the tweens added to it are driven by it (not by the manager) and cannot
// be controlled on their own any more, except Kill(). A sequence eases linearly only.
//
//     Sequence pop = Sequence::Create();
//     pop.Append(ScaleTo(1.5f, 0.1f)).Append(ScaleTo(1.0f, 0.1f)).AppendCallback([this] { Done(); });

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // At the current end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the item added last (so it runs alongside it).
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the start of the timeline.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    // Tween's settings, returning the sequence for chaining.
    Sequence& SetDelay(float seconds);
    Sequence& SetUnscaled(bool unscaled = true);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& OnKill(std::function<void()> callback);
    Sequence& SetLink(std::weak_ptr<void> token);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace engine
