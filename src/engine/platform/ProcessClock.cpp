#include "engine/platform/ProcessClock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {
namespace {

// The start as a CLOCK_BOOTTIME reading (Linux keeps it in /proc/self/stat in clock ticks), or -1.
double StartBootSeconds() {
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold spaces and brackets: fields are counted after its last ')'.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    int field = 2;
    unsigned long long start = 0;
    for (const char* c = p + 1; *c; ++c) {
        if (*c != ' ') continue;
        if (++field == 22) {
            start = std::strtoull(c + 1, nullptr, 10);
            break;
        }
    }
    long ticks = sysconf(_SC_CLK_TCK);
    if (start == 0 || ticks <= 0) return -1;
    return static_cast<double>(start) / static_cast<double>(ticks);
#else
    return -1;
#endif
}

double BootNow() {
#if defined(__linux__)
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
#endif
    return -1;
}

}  // namespace

double ProcessClock::SecondsSinceStart() {
    static const double startBoot = StartBootSeconds();
    static const auto firstCall = std::chrono::steady_clock::now();
    if (startBoot >= 0) {
        double now = BootNow();
        if (now >= startBoot) return now - startBoot;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - firstCall).count();
}

}  // namespace engine
