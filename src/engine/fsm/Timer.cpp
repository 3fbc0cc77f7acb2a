#include "engine/fsm/Timer.h"

#include "engine/core/FrameTime.h"

namespace engine::fsm {

Timer::Timer() { Reset(); }

void Timer::Reset() { start_ = FrameTime::Time(); }

float Timer::Elapsed() const {
    const double now = FrameTime::Time();
    // The frame clock restarts at 0 for a new game; count from there instead of reporting a negative age.
    if (now < start_) start_ = now;
    return static_cast<float>(now - start_);
}

}  // namespace engine::fsm
