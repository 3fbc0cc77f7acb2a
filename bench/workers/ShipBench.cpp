// The cargo ship in the headless game: a whole frame of world 1's logic while the ship drops a package
// onto the three lifts (five or six units in the air at any time), beside the same frame with no ship out.

#include <benchmark/benchmark.h>

#include "support/TestGame.h"
#include "workers/FighterCtrl.h"
#include "world/FactoryViewMgr.h"

namespace {

FighterCtrl* Boot(TestGame& game) {
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    game.StepSeconds(1.0);
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    return view ? &FighterCtrl::Of(*view) : nullptr;
}

}  // namespace

// A package big enough that the drops last the whole measurement.
static void BM_World1FrameShipDropping(benchmark::State& state) {
    TestGame game(1'800'000'000.0, 1.0f / 60.0f);
    FighterCtrl* ship = Boot(game);
    if (!ship) {
        state.SkipWithError("no world view");
        return;
    }
    ship->Show(4000.0f, 4000.0f, 4000.0f);
    while (ship->State() != FighterState::PutReward) game.Step(1);
    long dropping = 0, inAir = 0, frames = 0;
    for (auto _ : state) {
        game.Step(1);
        state.PauseTiming();
        dropping += ship->State() == FighterState::PutReward ? 1 : 0;
        inAir += ship->InFlight();
        ++frames;
        state.ResumeTiming();
    }
    state.counters["dropping"] = static_cast<double>(dropping) / static_cast<double>(frames);
    state.counters["units_in_air"] = static_cast<double>(inAir) / static_cast<double>(frames);
}
BENCHMARK(BM_World1FrameShipDropping)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_World1FrameNoShip(benchmark::State& state) {
    TestGame game(1'800'000'000.0, 1.0f / 60.0f);
    if (!Boot(game)) {
        state.SkipWithError("no world view");
        return;
    }
    for (auto _ : state) game.Step(1);
}
BENCHMARK(BM_World1FrameNoShip)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
