/*
 * Reads time through one replaceable source, so whole seconds and milliseconds follow whatever
 * NowSecondsF returns.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}
}  // namespace

double WallClock::NowSecondsF() {
    if (Source()) return Source()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Floor, not a plain cast, keeps rounding downward before 1970: -0.5 gives -1, not 0.
int64_t WallClock::NowSeconds() { return static_cast<int64_t>(std::floor(NowSecondsF())); }

int64_t WallClock::NowMilliseconds() { return static_cast<int64_t>(std::floor(NowSecondsF() * 1000.0)); }

void WallClock::SetSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace engine
