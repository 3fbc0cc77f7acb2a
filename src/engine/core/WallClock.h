#pragma once
// WallClock: real calendar time (UTC since 1970). Tests replace the source to move time at will.

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    // Fractional seconds since 1970-01-01 00:00:00 UTC.
    static double NowSecondsF();
    static int64_t NowSeconds();
    static int64_t NowMilliseconds();

    // Replaces the clock; an empty function restores the system clock.
    static void SetSource(std::function<double()> source);
};

}  // namespace engine
