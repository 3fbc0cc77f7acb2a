/*
 * Converts moments to whole time stamps through one shared rounding step.
 */
#include "framework/util/TimeMgr.h"

#include <cmath>

#include "engine/core/WallClock.h"

int64_t TimeMgr::FromSeconds(double total, bool bflag) {
    // 2.5 seconds give 2 with the flag (a tie goes to the even number) and 2500 without it.
    double v = bflag ? total : total * 1000.0;
    return static_cast<int64_t>(std::nearbyint(v));  // default rounding mode: ties to even
}

int64_t TimeMgr::GetTimeStamp(bool bflag) const {
    return FromSeconds(engine::WallClock::NowSecondsF(), bflag);
}

int64_t TimeMgr::GetTimeStamp(std::chrono::system_clock::time_point date, bool bflag) const {
    using namespace std::chrono;
    return FromSeconds(duration<double>(date.time_since_epoch()).count(), bflag);
}
