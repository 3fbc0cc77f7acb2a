// The headless game with the autoplay bot in the middle of world 1: one whole frame of the game's logic
// (UI layout and hit tests included, no drawing) at the small and the large fixed step, and how many
// times faster than real time that is.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplay/AutoPlayer.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"

namespace {
// Far enough into world 1 that most facilities and a crew are at work, well before its end.
constexpr double kWarmUpSeconds = 1200.0;
}  // namespace

// Arg: steps per game second (60 or 15).
static void BM_AutoplayWorld1Frame(benchmark::State& state) {
    const float dt = 1.0f / static_cast<float>(state.range(0));
    TestGame game(1'800'000'000.0, dt);
    if (!game.Boot({"--autoplay", "--ads", "off", "--seed", "1", "--log-level", "error"})) {
        state.SkipWithError("the game did not boot");
        return;
    }
    game.StepSeconds(kWarmUpSeconds);
    if (!AutoPlayer::Current() || AutoPlayer::Current()->stuck() ||
        FactoryMgr::Instance().CurWorldID() != 1) {
        state.SkipWithError("the bot is not playing world 1");
        return;
    }
    long frames = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game.Step(1);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["x_real_time"] = wall > 0 ? frames * static_cast<double>(dt) / wall : 0.0;
}
// Ten game minutes a repetition.
BENCHMARK(BM_AutoplayWorld1Frame)
    ->Arg(60)
    ->Iterations(36000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AutoplayWorld1Frame)
    ->Arg(15)
    ->Iterations(9000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
