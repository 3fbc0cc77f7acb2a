// Machines: the work cycle, the product stack, which facility supplies a material, and production that
// goes on while the machine's next level is being built.

#include "WorldFixture.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/MachineStorageData.h"
#include "world/FactoryViewMgr.h"
#include "world/MachineView.h"

namespace {

// Feeds raw units to machine views in a booted world, steps time and compares the model's stock
// with what the view shows. AddMaterial loads the input, held as TempStorage; the view works it
// off in batches, and each landed product raises Storage and the visible bag. Tests that set the
// stock directly call RefreshBagView to bring the bag into line. An upgrade leaves production
// running, while a machine under its first build makes nothing.
class MachineViewTest : public WorldFixture {
protected:
    // The result is null when the facility has no view or its view is not a machine, so callers
    // can test it.
    MachineView* Machine(FacilityType t) {
        return dynamic_cast<MachineView*>(View()->facilityViewCtrl->GetView(t));
    }
    // This cast is unchecked, so the type passed must be a machine's.
    MachineStorageData* Data(FacilityType t) { return static_cast<MachineStorageData*>(Facility(t)); }
};

TEST_F(MachineViewTest, ABatchRunsWhenItsRawMaterialIsInAndLandsOnTheStack) {
    BootWorld();
    BuildFacility(FacilityType::PressingMachine);
    MachineView* press = Machine(FacilityType::PressingMachine);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->gameObject().name(), "PressingMachine(Clone)");
    MachineStorageData* data = Data(FacilityType::PressingMachine);
    // 0.8 - 0.12 gives 0.68 seconds for a batch.
    EXPECT_NEAR(press->productTime, 0.8f - 0.6f / 5.0f, 1e-5f);
    EXPECT_EQ(press->State(), MachineState::None);

    press->AddMaterial(3);
    game->Step();
    EXPECT_EQ(press->State(), MachineState::Work);
    // Three batches take 2.04 seconds; the extra second lets the last product finish its flight
    // and land.
    game->StepSeconds(press->productTime * 3 + 1.0);
    EXPECT_EQ(data->TempStorage, 0);
    EXPECT_EQ(data->Storage(), 3);
    ASSERT_EQ(press->machineBagProxy->ListBag.size(), 3u);
    // Offset -1 means the newest item: with 3 in stock that is index 2.
    EXPECT_EQ(press->GetLastStorageTrans(-1), press->machineBagProxy->ListBag[2].Get());

    // The stack of alloy plates: pairs side by side, rising by the plate height.
    auto* bag = press->machineBagProxy.get();
    // Even indexes go left and odd ones right, and the height is the pair number times 0.05. Index
    // 5 is the right one of pair 2, so it sits at 0.1.
    EXPECT_EQ(bag->GetBagPos(0), engine::Vec3(-0.18f, 0, 0));
    EXPECT_EQ(bag->GetBagPos(1), engine::Vec3(0.18f, 0, 0));
    EXPECT_EQ(bag->GetBagPos(2), engine::Vec3(-0.18f, 0.05f, 0));
    EXPECT_EQ(bag->GetBagPos(5), engine::Vec3(0.18f, 0.1f, 0));
    EXPECT_EQ(bag->ListBag[1]->localPosition(), engine::Vec3(0.18f, 0, 0));

    // Workers take products: the stack follows the stock from the top.
    engine::Transform* bottom = bag->ListBag[0].Get();
    data->SetStorage(1);
    press->RefreshBagView();
    ASSERT_EQ(bag->ListBag.size(), 1u);
    // The same bottom item is still there, so the two that went were taken from the top.
    EXPECT_EQ(bag->ListBag[0].Get(), bottom);
}

TEST_F(MachineViewTest, ABatchNeedsItsWholeRawAmount) {
    BootWorld();
    BuildFacility(FacilityType::FortifyMachine);
    MachineView* fortify = Machine(FacilityType::FortifyMachine);
    MachineStorageData* data = Data(FacilityType::FortifyMachine);
    ASSERT_EQ(data->GetRawMatNum(), 2);
    fortify->AddMaterial(3);
    // The wait is long enough for three batches, so a second one would show if it could start. 3
    // units at 2 a batch make one product and leave 1 unit loaded, too few to go on.
    game->StepSeconds(fortify->productTime * 3 + 1.0);
    EXPECT_EQ(data->TempStorage, 1);
    EXPECT_EQ(data->Storage(), 1);
    EXPECT_EQ(fortify->State(), MachineState::None);
    // Its product figure is missing from the test world: the flight goes unseen and still counts.
    EXPECT_TRUE(game->HasLog("AlloyS_w1"));
}

// Loaded input is not part of the save: a quit, mid-batch or not, gives it back to its raw store.
TEST_F(MachineViewTest, AQuitGivesTheLoadedInputBackToItsStore) {
    BootWorld();
    BuildFacility(FacilityType::FortifyMachine);
    MachineView* fortify = Machine(FacilityType::FortifyMachine);
    MachineStorageData* data = Data(FacilityType::FortifyMachine);
    FacilityStorageData* raw = data->facilityInfo->GetStorage(data->EnumCurrencyTypeRaw);
    ASSERT_NE(raw, nullptr);
    raw->SetStorage(5);
    fortify->AddMaterial(3);
    // Half a batch time stops the machine mid-batch, with no product landed from this load yet.
    game->StepSeconds(fortify->productTime * 0.5);
    ASSERT_EQ(fortify->State(), MachineState::Work);
    const int product = data->Storage();
    // Copied before the restart, because data belongs to the run that is about to end.
    const EnumCurrencyType rawType = data->EnumCurrencyTypeRaw;
    ASSERT_TRUE(game->Restart());
    ASSERT_TRUE(game->StepUntilReady());
    EXPECT_EQ(Data(FacilityType::FortifyMachine)->TempStorage, 0);
    EXPECT_EQ(Data(FacilityType::FortifyMachine)->Storage(), product);
    FacilityStorageData* after = Facility(FacilityType::FortifyMachine)->facilityInfo->GetStorage(rawType);
    ASSERT_NE(after, nullptr);
    // The three units include those of the interrupted batch, so the store has at least 5 + 3 = 8.
    // The product count above did not change, so that batch gave no product as well.
    EXPECT_GE(after->Storage(), 5 + 3) << "the three loaded units are back (the lift may have added more)";
}

TEST_F(MachineViewTest, AFullMachineDropsWhatLands) {
    BootWorld();
    BuildFacility(FacilityType::PressingMachine);
    MachineView* press = Machine(FacilityType::PressingMachine);
    MachineStorageData* data = Data(FacilityType::PressingMachine);
    data->SetStorage(data->maxNum);
    // The bag must show the full stock before the batch runs, or the count at the end would not
    // prove that nothing was added.
    press->RefreshBagView();
    press->AddMaterial(1);
    game->StepSeconds(2.0);
    EXPECT_EQ(data->Storage(), data->maxNum);
    EXPECT_EQ(static_cast<int>(press->machineBagProxy->ListBag.size()), data->maxNum);
}

TEST_F(MachineViewTest, AMachineKeepsWorkingWhileItsNextLevelIsBuilt) {
    BootWorld();
    BuildFacility(FacilityType::PressingMachine);
    MachineView* press = Machine(FacilityType::PressingMachine);
    // The machine is already built, so this state means an upgrade and not a first build.
    Data(FacilityType::PressingMachine)->buildItemData->SetState(BuildingState::Building);
    press->AddMaterial(2);
    // Two batches need 1.36 seconds, which leaves ample time for both products to land.
    game->StepSeconds(3.0);
    EXPECT_EQ(Data(FacilityType::PressingMachine)->Storage(), 2);
}

TEST_F(MachineViewTest, TheFirstBuildOfALockedMachineMakesItsViewAndShowsItSeeThrough) {
    BootWorld();
    FacilityViewCtrl* ctrl = View()->facilityViewCtrl.get();
    // A locked machine has no view at all, so the view found below must come from the build
    // message.
    ASSERT_EQ(ctrl->ViewDic.count(FacilityType::PressingMachine), 0u);
    FacilityData* press = Facility(FacilityType::PressingMachine);
    press->buildItemData->SetState(BuildingState::Building);
    // The state is set first, so that the view made for this message already finds the build in
    // progress.
    Send::SendMsg(SendType::RefreshBuildStateView, {MsgArg(press->buildItemData.get())});
    FacilityView* view = ctrl->ViewDic[FacilityType::PressingMachine].Get();
    ASSERT_NE(view, nullptr);
    // The normal model is hidden and the see-through one shown, the reverse of what an upgrade
    // shows.
    EXPECT_FALSE(view->facilityViewItem->transModel->gameObject().activeSelf());
    EXPECT_TRUE(view->facilityViewItem->transParent->gameObject().activeSelf());
    // While it is first being built it does not produce.
    static_cast<MachineView*>(view)->AddMaterial(2);
    game->StepSeconds(2.0);
    EXPECT_EQ(Data(FacilityType::PressingMachine)->Storage(), 0);
}

TEST_F(MachineViewTest, EachMaterialHasOneSupplier) {
    BootWorld();  // the suppliers are read from the facility table
    struct Case {
        EnumCurrencyType mat;
        FacilityType supplier;
    };
    // None is in the table too: it has to map to no facility rather than to some default supplier.
    for (Case c : {Case{EnumCurrencyType::Alloy, FacilityType::AlloyPoint},
                   Case{EnumCurrencyType::Chip, FacilityType::ChipPoint},
                   Case{EnumCurrencyType::EnergyBar, FacilityType::EnergyBarPoint},
                   Case{EnumCurrencyType::AlloyParts, FacilityType::PunchingMachine},
                   Case{EnumCurrencyType::AlloyPlate, FacilityType::PressingMachine},
                   Case{EnumCurrencyType::AlloyS, FacilityType::FortifyMachine},
                   Case{EnumCurrencyType::PackagedChip, FacilityType::PackagingMachine},
                   Case{EnumCurrencyType::SmartChip, FacilityType::UpdaterMachine},
                   Case{EnumCurrencyType::None, FacilityType::None}})
        EXPECT_EQ(FacilityViewCtrl::SupplierOf(c.mat), c.supplier) << EnumName(c.mat);
    EXPECT_EQ(View()->facilityViewCtrl->GetViewFromEnumCurrencyState(EnumCurrencyType::None), nullptr);
    auto* chip = View()->facilityViewCtrl->GetViewFromEnumCurrencyState(EnumCurrencyType::PackagedChip);
    // One check covers two failures: the cast gives null both for a missing view and for a view of
    // another class.
    EXPECT_NE(dynamic_cast<ChipMachineView*>(chip), nullptr);
}

}  // namespace
