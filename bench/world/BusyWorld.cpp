/*
 * Sets up a world under load for benchmarks. BuildEverything unlocks and builds the current world,
 * then quits, so the game must be booted again before frames are stepped. BootBusy does that boot
 * and warms up, calling KeepBusy ahead of each step.
 */
#include "BusyWorld.h"

#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/MachineStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "world/FactoryViewMgr.h"
#include "world/MachineView.h"

namespace bench {

void BuildEverything(TestGame& game) {
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    world->buildingInfo->UnLockAll();
    // Facilities already above level 0 keep their level.
    for (FacilityData* f : world->facilityInfo->FacilityDataList)
        if (f->Level() == 0) f->BuildAll();
    game.Quit();
}

void KeepBusy() {
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view) return;
    for (auto& [type, v] : view->facilityViewCtrl->ViewDic) {
        if (auto* m = dynamic_cast<MachineView*>(v.Get())) {
            // Tops up only below four, so 3 in stock triggers another 4 while 4 triggers nothing.
            if (m->machineStorageData->TempStorage < 4) m->AddMaterial(4);
            if (m->machineStorageData->Storage() >= m->machineStorageData->maxNum)
                m->machineStorageData->SetStorage(0);
        } else if (auto* s = dynamic_cast<FacilityStorageData*>(v->facilityData);
                   s && s->Storage() >= s->maxNum) {
            // Emptied only once full, so stores below maxNum keep filling undisturbed.
            s->SetStorage(0);
        }
    }
}

void BootBusy(TestGame& game) {
    game.Boot({"--log-level", "error"});
    game.StepUntilReady();
    if (!FactoryViewMgr::Instance().currentFactoryView) return;
    for (FacilityType t :
         {FacilityType::PressingMachine, FacilityType::PunchingMachine, FacilityType::FortifyMachine,
          FacilityType::PackagingMachine, FacilityType::UpdaterMachine})
        FactoryViewMgr::Instance().currentFactoryView->facilityViewCtrl->GetView(t);
    // At a step of 1/60 s these 120 frames are two seconds of play.
    for (int i = 0; i < 120; ++i) {
        KeepBusy();
        game.Step(1);
    }
}

}  // namespace bench
