/*
 * Spaces frames along a schedule of start times, sleeping until the next one is due.
 */
#include "engine/window/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

void FramePacer::SetRate(double rate) {
    if (!std::isfinite(rate)) rate = 60;
    rate_ = std::clamp(rate, kMinRate, kMaxRate);
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_));
}

FramePacer::Clock::duration FramePacer::Next(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        next_ = now;
    } else {
        next_ += period_;
    }
    // With a 10 ms period and a start due at 100, now = 103 waits zero and keeps the schedule,
    // while now = 115 restarts it at 115.
    if (now - next_ > period_) next_ = now;
    return std::max(Clock::duration::zero(), next_ - now);
}

void FramePacer::Wait() {
    Clock::duration wait = Next(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
