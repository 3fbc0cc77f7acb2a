// The ship run in the booted game: it flies in over the three lifts, drops exactly the whole units of
// its cargo onto their racks (each credited once, when it lands), empties its cargo model as it goes and
// leaves; a package collected while it is out is not lost; a world change stops it cleanly.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/AppEvents.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/proxy/PointMgr.h"
#include "framework/window/WindowMgr.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"
#include "windows/GoldItemWindow.h"
#include "workers/FighterCtrl.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

namespace {

constexpr FacilityType kLifts[3] = {FacilityType::AlloyPoint, FacilityType::ChipPoint,
                                    FacilityType::EnergyBarPoint};
constexpr EnumCurrencyType kMats[3] = {EnumCurrencyType::Alloy, EnumCurrencyType::Chip,
                                       EnumCurrencyType::EnergyBar};

struct ShipFixture {
    TestGame game{1'800'000'000.0, 1.0f / 60.0f};
    FactoryView* view = nullptr;
    FighterCtrl* ship = nullptr;
    std::array<FacilityStorageData*, 3> stores{};

    // Boots world 1 and stills the lifts, so that only the ship changes the racks.
    bool Boot() {
        if (!game.Boot() || !game.StepUntilReady()) return false;
        game.StepSeconds(1.0);
        view = FactoryViewMgr::Instance().currentFactoryView;
        if (!view) return false;
        ship = &FighterCtrl::Of(*view);
        for (int i = 0; i < 3; ++i) {
            auto* lift = dynamic_cast<LiftPlatformView*>(view->facilityViewCtrl->GetView(kLifts[i]));
            if (lift && lift->fsm) lift->fsm->Reset();
            stores[i] = FactoryMgr::Instance().curFactoryInfo->facilityInfo->GetStorage(kMats[i]);
            if (!stores[i]) return false;
        }
        return true;
    }
    std::array<int, 3> Stored() const {
        return {stores[0]->Storage(), stores[1]->Storage(), stores[2]->Storage()};
    }
    int Left() const { return ship->drops[0].left + ship->drops[1].left + ship->drops[2].left; }
    int PartsShown() const {
        int n = 0;
        for (auto& p : ship->transModels) n += p && p->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    bool ShipShown() const { return ship->transFighter && ship->transFighter->gameObject().activeSelf(); }
    // Steps until `state` is reached (false after `seconds`).
    bool StepUntil(FighterState state, double seconds = 60.0) {
        for (double t = 0; t < seconds; t += game.fixedDt()) {
            if (ship->State() == state) return true;
            game.Step();
        }
        return ship->State() == state;
    }
};

struct Cargo {
    float alloy, chip, energy;
    std::array<int, 3> units;  // whole units that land
};

TEST(FighterCtrl, DropsTheWholeUnitsOfItsCargoAndEmptiesItsModelPassByPass) {
    // Full racks still take every unit; fractional amounts bring their integer part only, while the
    // cargo model scales with the fractional total.
    const std::vector<Cargo> cases = {{5, 5, 0, {5, 5, 0}}, {2.7f, 1.5f, 3.99f, {2, 1, 3}}};
    for (const Cargo& c : cases) {
        SCOPED_TRACE(std::to_string(c.alloy) + " / " + std::to_string(c.chip) + " / " +
                     std::to_string(c.energy));
        ShipFixture f;
        ASSERT_TRUE(f.Boot());
        ASSERT_GE(f.ship->transModels.size(), 4u) << "the ship carries its cargo as several parts";
        f.stores[0]->SetStorage(f.stores[0]->maxNum + 3);  // over full
        const auto before = f.Stored();
        EXPECT_FALSE(f.ShipShown());

        f.ship->Show(c.alloy, c.chip, c.energy);
        ASSERT_TRUE(f.StepUntil(FighterState::PutReward));
        EXPECT_TRUE(f.ShipShown());
        EXPECT_EQ(f.PartsShown(), static_cast<int>(f.ship->transModels.size())) << "arrives fully loaded";
        bool found = false;
        engine::Vec3 mid = f.view->pointMgr->GetPointProxy("FighterMid")->Position();
        found = glm::length(f.ship->transFighter->position() - mid) < 0.01f;
        EXPECT_TRUE(found) << "the ship hovers at FighterMid while it drops";

        const float total = c.alloy + c.chip + c.energy;
        const int parts = static_cast<int>(f.ship->transModels.size());
        int passes = 0, last = f.Left();
        std::array<int, 3> lastLeft = {f.ship->drops[0].left, f.ship->drops[1].left, f.ship->drops[2].left};
        while (f.ship->State() == FighterState::PutReward) {
            f.game.Step();
            if (f.Left() == last) continue;
            ++passes;
            for (int i = 0; i < 3; ++i) {
                // Every point that still had units gets exactly one per pass.
                EXPECT_EQ(f.ship->drops[i].left, std::max(lastLeft[i] - 1, 0)) << "point " << i;
                lastLeft[i] = f.ship->drops[i].left;
            }
            last = f.Left();
            const int expect = static_cast<int>(std::ceil(parts * (last / total) - 1e-4));
            EXPECT_EQ(f.PartsShown(), expect) << "pass " << passes;
        }
        EXPECT_EQ(passes, std::max({c.units[0], c.units[1], c.units[2]}));
        EXPECT_EQ(f.ship->InFlight(), 0);
        const auto after = f.Stored();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i] - before[i], c.units[i]) << "point " << i;

        // On, turn, away; nothing more lands.
        EXPECT_EQ(f.ship->State(), FighterState::TurnMove);
        EXPECT_EQ(f.PartsShown(), 0);
        ASSERT_TRUE(f.StepUntil(FighterState::None));
        EXPECT_FALSE(f.ShipShown());
        EXPECT_EQ(f.Stored(), after);
    }
}

TEST(FighterCtrl, APackageCollectedDuringTheRunComesWithTheNextRun) {
    ShipFixture f;
    ASSERT_TRUE(f.Boot());
    const auto before = f.Stored();
    f.ship->Show(1, 1, 1);
    ASSERT_TRUE(f.StepUntil(FighterState::TurnMove));
    f.ship->Show(2.5f, 0, 0);
    f.game.Step(5);
    EXPECT_EQ(f.ship->State(), FighterState::TurnMove) << "the trigger starts nothing mid-run";
    EXPECT_EQ(f.ship->rewardAlloy, 1.0f) << "the run in progress keeps its cargo";
    EXPECT_EQ(f.ship->Queued()[0], 2);

    // The ship leaves, comes back with the second package and leaves again.
    ASSERT_TRUE(f.StepUntil(FighterState::None));
    f.game.Step(2);
    EXPECT_EQ(f.ship->State(), FighterState::CameraMove);
    ASSERT_TRUE(f.StepUntil(FighterState::None));
    f.game.StepSeconds(2.0);
    EXPECT_EQ(f.ship->State(), FighterState::None);
    const auto after = f.Stored();
    EXPECT_EQ(after[0] - before[0], 3);
    EXPECT_EQ(after[1] - before[1], 1);
    EXPECT_EQ(after[2] - before[2], 1);
}

TEST(FighterCtrl, AWorldChangeStopsTheRunAndLandsOnlyWhatIsInTheAir) {
    ShipFixture f;
    ASSERT_TRUE(f.Boot());
    CameraCtrl* cam = CameraViewMgr::Instance().cameraCtrl.get();
    ASSERT_TRUE(cam);

    // Cut during the camera move: the camera is given back.
    f.ship->Show(5, 5, 0);
    f.game.Step(3);
    ASSERT_EQ(f.ship->State(), FighterState::CameraMove);
    EXPECT_TRUE(cam->Wait);
    f.view->ClearData();
    EXPECT_FALSE(cam->Wait);
    EXPECT_EQ(f.ship->State(), FighterState::None);

    // The same view shows a later world: the ship flies again. Cut it with units in the air.
    f.view->SetData(FactoryMgr::Instance().curFactoryInfo, {});
    const auto before = f.Stored();
    f.ship->Show(5, 5, 0);
    ASSERT_TRUE(f.StepUntil(FighterState::PutReward));
    while (f.ship->InFlight() == 0 || f.Left() == 10) f.game.Step();
    const int dropped = 10 - f.Left();
    f.view->ClearData();
    EXPECT_EQ(f.ship->State(), FighterState::None);
    EXPECT_EQ(f.ship->InFlight(), 0);
    EXPECT_FALSE(f.ShipShown());
    auto landed = [&] {
        auto now = f.Stored();
        return (now[0] - before[0]) + (now[1] - before[1]) + (now[2] - before[2]);
    };
    EXPECT_EQ(landed(), dropped) << "what left the ship lands, once";
    f.game.StepSeconds(3.0);
    EXPECT_EQ(landed(), dropped) << "nothing more after the cut";
    EXPECT_EQ(f.ship->State(), FighterState::None);
}

TEST(FighterCtrl, CollectingTheSatellitesPackageBringsTheShipWithExactlyIt) {
    ShipFixture f;
    ASSERT_TRUE(f.Boot());
    f.stores[2]->maxNum = 30;  // an energy lift, so all three materials come
    const auto before = f.Stored();
    WindowMgr::Instance().OpenWindow("GoldItemWindow");
    GoldItemWindow* w = GoldItemWindow::Instance();
    ASSERT_TRUE(w);
    f.game.StepSeconds(0.5);
    ASSERT_TRUE(f.game.TapUI("UIRoot/ModalPanel/Win_GoldItemWindow/Root/btnOK"));
    EXPECT_EQ(f.Stored(), before) << "nothing arrives before the ship";
    EXPECT_NE(f.ship->State(), FighterState::None);
    ASSERT_TRUE(f.StepUntil(FighterState::TurnMove));
    const auto after = f.Stored();
    EXPECT_EQ(after[0] - before[0], w->rewardIron);
    EXPECT_EQ(after[1] - before[1], w->rewardGlass);
    EXPECT_EQ(after[2] - before[2], w->rewardEnergy);
    ASSERT_TRUE(f.StepUntil(FighterState::None));
    EXPECT_EQ(f.Stored(), after);
}

TEST(FighterCtrl, QuittingOrPausingMidRunPutsTheWholePackageInTheRacks) {
    // Quit during the drops, and (after a restart) a pause during the approach with a second package
    // queued: nothing of either is lost, nothing lands twice.
    ShipFixture f;
    ASSERT_TRUE(f.Boot());
    const auto before = f.Stored();
    f.ship->Show(6, 4, 2);
    ASSERT_TRUE(f.StepUntil(FighterState::PutReward));
    while (f.ship->InFlight() == 0 || f.Left() == 12) f.game.Step();
    ASSERT_TRUE(f.game.Restart() && f.game.StepUntilReady());
    f.game.StepSeconds(1.0);
    f.view = FactoryViewMgr::Instance().currentFactoryView;
    ASSERT_TRUE(f.view);
    f.ship = &FighterCtrl::Of(*f.view);
    for (int i = 0; i < 3; ++i)
        f.stores[i] = FactoryMgr::Instance().curFactoryInfo->facilityInfo->GetStorage(kMats[i]);
    auto after = f.Stored();
    EXPECT_EQ(after[0] - before[0], 6);
    EXPECT_EQ(after[1] - before[1], 4);
    EXPECT_EQ(after[2] - before[2], 2);
    for (int i = 0; i < 3; ++i) {
        auto* lift = dynamic_cast<LiftPlatformView*>(f.view->facilityViewCtrl->GetView(kLifts[i]));
        if (lift && lift->fsm) lift->fsm->Reset();
    }

    after = f.Stored();
    f.ship->Show(3, 3, 3);
    f.game.Step(3);
    f.ship->Show(1, 0, 0);
    ASSERT_TRUE(f.StepUntil(FighterState::StartMove));
    engine::AppEvents::RaisePause(true);
    EXPECT_EQ(f.ship->State(), FighterState::None);
    EXPECT_FALSE(f.ShipShown());
    engine::AppEvents::RaisePause(false);
    f.game.StepSeconds(15.0);
    EXPECT_EQ(f.ship->State(), FighterState::None) << "nothing left to bring";
    const auto now = f.Stored();
    EXPECT_EQ(now[0] - after[0], 4);
    EXPECT_EQ(now[1] - after[1], 3);
    EXPECT_EQ(now[2] - after[2], 3);
}

}  // namespace
