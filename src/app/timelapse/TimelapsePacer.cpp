#include "app/timelapse/TimelapsePacer.h"

#include <algorithm>
#include <cmath>

namespace timelapse {

bool TimelapsePacer::Due(double now, int stride) {
    // Game time may start again from zero (a restart): that is a new beginning, not a wait.
    if (now < lastFrame_) lastFrame_ = -1e18;
    const bool busy = now - lastActivity_ <= kBusyFor;
    const double every = (busy ? kBusyEvery : kIdleEvery) * std::ldexp(1.0, std::clamp(stride, 0, 20));
    if (now - lastFrame_ < every) return false;
    lastFrame_ = now;
    return true;
}

}  // namespace timelapse
