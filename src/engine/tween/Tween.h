#pragma once
// Tween: a shared handle to an animation of a value over time. Copies name the same tween; a default
// Tween names none and ignores every call. A new tween starts on the next TweenManager::Update (which
// advances it by that frame's delta); the start value is read from the getter when the delay is over.
//
//     Tween::To<float>([&] { return fill; }, [&](const float& v) { fill = v; }, 1.0f, 0.3f)
//         .SetEase(Ease::Linear)
//         .OnComplete([this] { OnFilled(); });
//
// A tween ends by completing (OnComplete, then OnKill, each once) or by Kill() (OnKill only). A tween linked
// to an object (SetLink) dies silently, without callbacks, once that object has expired. After it ends a
// tween drops its callbacks, so whatever they captured is released.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

class Tween {
public:
    Tween() = default;

    // From the getter's value (read when the delay is over) to endValue. Rotations take the shortest way.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, T endValue, float duration) {
        static_assert(kTweenable<T>, "Tween::To supports float, int, Vec2, Vec3, Vec4, Quat and Color");
        return MakeTo<T>(std::move(getter), std::move(setter), endValue, duration);
    }
    // A plain number running from `from` to `to`, handed to onValue at every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Types `text` out from empty to whole, one UTF-8 code point at a time; `setter` gets each new prefix.
    static Tween Text(std::string text, float duration, std::function<void(const std::string&)> setter);
    // Runs `callback` after `delay` seconds (as the completion of an empty tween).
    static Tween DelayedCall(float delay, std::function<void()> callback);

    // Settings. Delay, loops, relative and From() are taken only before the first step and outside a
    // sequence; the rest at any time while the tween lives.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Unscaled tweens keep their speed whatever the game's time scale.
    Tween& SetUnscaled(bool unscaled = true);
    // count -1: forever. Yoyo loops run back and forth.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value to the current one; the end value is applied at once.
    Tween& From();
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);
    // The tween dies silently once the object behind the token has expired.
    Tween& SetLink(std::weak_ptr<void> token);

    bool Valid() const { return core_ != nullptr; }
    // Neither completed nor killed.
    bool IsActive() const;
    // Active and not paused (also while its delay runs).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played after the delay, every loop counted.
    float Elapsed() const;
    // Length of one loop (of the whole timeline for a sequence).
    float Duration() const;
    float Delay() const;

    // Jumps to the end value (of the last loop; of the current one for endless loops), runs OnComplete once
    // and ends. Does nothing on a tween that has ended.
    void Complete();
    // Ends the tween where it is (complete = true: as Complete()).
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool operator==(const Tween& other) const { return core_ == other.core_; }

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;

private:
    friend class Sequence;
    template <class T>
    static Tween MakeTo(std::function<T()> getter, std::function<void(const T&)> setter, T endValue,
                        float duration);
};

}  // namespace engine
