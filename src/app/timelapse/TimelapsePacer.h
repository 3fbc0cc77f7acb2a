#pragma once
// TimelapsePacer: when the next time-lapse frame is due, in game seconds. Frames come every couple of
// seconds while pieces are landing and more rarely while nothing changes, so a world of 30 to 60 minutes
// plays in about half a minute; each thinning of the store doubles both intervals.

namespace timelapse {

class TimelapsePacer {
public:
    static constexpr double kBusyEvery = 1.5;  // while something was built in the last kBusyFor seconds
    static constexpr double kIdleEvery = 4.0;
    static constexpr double kBusyFor = 4.0;

    // Something visible changed in the world (a piece landed, a building went up).
    void Activity(double now) { lastActivity_ = now; }
    // True (and counted as taken) when a frame is due at game time `now`, given the store's stride.
    bool Due(double now, int stride);
    void Reset() { lastFrame_ = lastActivity_ = -1e18; }

private:
    double lastFrame_ = -1e18;
    double lastActivity_ = -1e18;
};

}  // namespace timelapse
