/*
 * Turns a measured frame delta into clamped unscaled and scaled steps and adds both to running
 * totals.
 */
#include "engine/core/FrameTime.h"

#include <cmath>

namespace engine {

void FrameTime::Advance(float realDelta) {
    // A NaN would otherwise stick in both totals for good.
    if (!std::isfinite(realDelta) || realDelta < 0.0f) realDelta = 0.0f;
    if (realDelta > kMaxDelta) realDelta = kMaxDelta;
    unscaledDelta_ = realDelta;
    delta_ = realDelta * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    ++frameCount_;
}

void FrameTime::Reset() {
    delta_ = unscaledDelta_ = 0.0f;
    time_ = unscaledTime_ = 0.0;
    timeScale_ = 1.0f;
    frameCount_ = 0;
}

}  // namespace engine
