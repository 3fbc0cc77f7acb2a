// The cargo ship in the headless game: a whole frame of world 1's logic while the ship drops a package
// onto the three lifts (five or six units in the air at any time), beside the same frame with no ship out,
// and the busiest frame the boosts make: every timed boost running, both reward figures out, the ship
// dropping.

#include <benchmark/benchmark.h>

#include "ads/ADRewardMgr.h"
#include "ads/AdRewardGrant.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "support/TestGame.h"
#include "workers/FighterCtrl.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerRewardViews.h"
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

// Manager, extra worker and fly bag running, the resources package coming in by ship.
static void BM_World1FrameAllBoostsFiguresAndShip(benchmark::State& state) {
    TestGame game(1'800'000'000.0, 1.0f / 60.0f);
    // No tutorial: its steps hold the offer clocks.
    game.SetWiring([] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
    FighterCtrl* ship = Boot(game);
    if (!ship) {
        state.SkipWithError("no world view");
        return;
    }
    ADRewardMgr& ads = ADRewardMgr::Instance();
    const ADRewardType timed[] = {ADRewardType::Manager, ADRewardType::ExtraWorker, ADRewardType::FlyBag};
    for (ADRewardType t : timed) ads.ToMaxTime(t);
    game.Step(1);
    for (ADRewardType t : timed) AdRewardGrant::SuccessAD(t);
    // Long enough for both figures to fly in and the manager to start its rounds.
    game.StepSeconds(8.0);
    ship->Show(4000.0f, 4000.0f, 4000.0f);
    while (ship->State() != FighterState::PutReward) game.Step(1);
    long inUse = 0, doubled = 0, frames = 0;
    for (auto _ : state) {
        game.Step(1);
        state.PauseTiming();
        for (ADRewardType t : timed) {
            ADRewardInfo* info = ads.GetInfo(t);
            inUse += info && info->state == ADRewardState::InUse ? 1 : 0;
        }
        doubled += WorkerMgr::Instance().MoveSpeedRate == 2.0f ? 1 : 0;
        ++frames;
        state.ResumeTiming();
    }
    state.counters["boosts_in_use"] = static_cast<double>(inUse) / static_cast<double>(frames);
    state.counters["crew_doubled"] = static_cast<double>(doubled) / static_cast<double>(frames);
    state.counters["ship_dropping"] = ship->State() == FighterState::PutReward ? 1.0 : 0.0;
}
BENCHMARK(BM_World1FrameAllBoostsFiguresAndShip)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
