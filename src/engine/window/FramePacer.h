#pragma once
// FramePacer: holds a frame loop to a steady rate where nothing else does — where vsync does not throttle
// (a virtual display, some drivers) a loop would otherwise draw as fast as the machine goes and burn its
// cores. Each frame is given a start one period after the one before, so that the small oversleep of each
// wait does not lower the rate; a loop that falls more than a frame behind starts a new schedule instead of
// rushing to catch up.

#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kMinRate = 1, kMaxRate = 1000;

    // Frames a second, kept within kMinRate..kMaxRate.
    explicit FramePacer(double rate = 60) { SetRate(rate); }
    void SetRate(double rate);
    double rate() const { return rate_; }

    // Call when a frame is done: how long to wait, from `now`, before the next one starts.
    Clock::duration Next(Clock::time_point now);
    // Next(now) spent asleep.
    void Wait();

private:
    double rate_ = 60;
    Clock::duration period_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
