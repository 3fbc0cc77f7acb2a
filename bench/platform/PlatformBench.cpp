// The platform layer's own frame work (the interval clock over a configuration's intervals and the
// adapter's step) and the cost of capturing one log line for the log viewer.

#include <benchmark/benchmark.h>

#include "platform/PlatformManager.h"
#include "platform/ads/LogBuffer.h"
#include "support/TestGame.h"

// Arg: intervals in the configuration. None falls due during the measurement.
static void BM_PlatformFrameWork(benchmark::State& state) {
    TestGame game;
    if (!game.Boot({"--log-level", "error"}) || !game.StepUntilReady()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    PlatformManager* m = PlatformManager::Instance();
    m->intervalDict.clear();
    for (int i = 0; i < state.range(0); ++i) m->intervalDict[100000 + i] = "customAd";
    m->running = true;
    m->time = 0;
    for (auto _ : state) {
        m->Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(m->time);
    }
}
BENCHMARK(BM_PlatformFrameWork)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kNanosecond);

// One line into the viewer's buffer (full, so each line also drops the oldest).
static void BM_LogLineCapture(benchmark::State& state) {
    LogBuffer buffer;
    const std::string line = "Autoplay: tap the reward box (Click) at 312, 480";
    for (size_t i = 0; i < LogBuffer::kMaxLines; ++i) buffer.Add(line);
    for (auto _ : state) buffer.Add(line);
}
BENCHMARK(BM_LogLineCapture)->Unit(benchmark::kNanosecond);
