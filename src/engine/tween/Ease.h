#pragma once
// Ease: the easing curves of tweens, mapping linear progress 0..1 to eased progress (0 at 0, 1 at 1; the
// Back and Elastic curves overshoot in between).

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : int32_t {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve used when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t (clamped to 0..1).
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);
// Parses a name as EaseName gives it (any case); false for anything else.
bool ParseEase(std::string_view text, Ease& out);

}  // namespace engine
