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
    // Kept on its beat rather than on the frame that noticed it, so the pace does not drift by a frame
    // each time; after a long gap (a pause, a change of pace) it starts afresh.
    lastFrame_ = now - lastFrame_ < 2 * every ? lastFrame_ + every : now;
    return true;
}

}  // namespace timelapse
