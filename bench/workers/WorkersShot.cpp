// workers_shot: renders world 1 with a small crew building the Cloister's frame on their own, and writes
// one frame as PNG. For the README and for looking at the workers.
//     workers_shot OUT.png [FRAME] [WORKERS] [WxH]      (WORKERS_SHOT_FLY=1: in fly mode;
//     WORKERS_SHOT_IDLE=1: nothing queued; WORKERS_SHOT_REWARD=offer: the extra worker and the manager on
//     offer, =work: both boosts running)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShotGame.h"
#include "ads/ADRewardMgr.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "workers/WorkerMgr.h"
#include "world/BuildingView.h"
#include "world/BuildingViewCtrl.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: workers_shot OUT.png [FRAME] [WORKERS] [WxH]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int frame = argc > 2 ? std::atoi(argv[2]) : 900;
    const int workers = argc > 3 ? std::atoi(argv[3]) : 4;
    int width = 540, height = 960;
    if (argc > 4) std::sscanf(argv[4], "%dx%d", &width, &height);

    const char* reward = std::getenv("WORKERS_SHOT_REWARD");
    ShotGame shot;
    std::string error;
    // Past the tutorial: its lift ride would take the camera, and the offers wait while a step runs.
    if (!shot.Open(width, height, "", error)) {
        std::fprintf(stderr, "workers_shot: %s\n", error.c_str());
        return 2;
    }
    bool started = false;
    BuildingItemData* part = nullptr;
    for (int rendered = 1; rendered <= frame; ++rendered) {
        shot.Step(1);
        FactoryInfo* info = FactoryMgr::Instance().curFactoryInfo;
        FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
        if (!info || !view || rendered < 30) continue;
        if (!started) {
            started = true;
            // A crew of several, and the Cloister's frame queued: the workers do the rest.
            while (WorkerMgr::Instance().GetCanUseViewCount() < workers) {
                float n = static_cast<float>(WorkerMgr::Instance().itemViewList.size());
                WorkerMgr::Instance().CreateWorker("Astronaut_1", engine::Vec3(0.5f * n - 2.0f, 0.0f, -2.4f),
                                                   false);
            }
            if (std::getenv("WORKERS_SHOT_FLY")) WorkerMgr::Instance().UseFly(true);
            if (std::getenv("WORKERS_SHOT_REWARD"))
                for (ADRewardType t : {ADRewardType::ExtraWorker, ADRewardType::Manager})
                    ADRewardMgr::Instance().ToMaxTime(t);
            // The frame and floor stand; the walls (alloy and chips) are queued.
            for (int i : {1, 2}) info->buildingInfo->GetBuildingDataByID(i)->BuildAll();
            part = std::getenv("WORKERS_SHOT_IDLE") ? nullptr : info->buildingInfo->GetBuildingDataByID(3);
            for (FacilityType t : {FacilityType::AlloyPoint, FacilityType::ChipPoint})
                if (auto* lift = dynamic_cast<LiftPlatformView*>(view->facilityViewCtrl->GetView(t)))
                    lift->AddBaseMat();
            if (part && !part->StartBuild())
                std::fprintf(stderr, "workers_shot: the first part cannot be built\n");
            continue;
        }
        if (rendered == 420 && reward && std::string(reward) == "work")
            for (ADRewardType t : {ADRewardType::ExtraWorker, ADRewardType::Manager})
                if (ADRewardInfo* offer = ADRewardMgr::Instance().GetInfo(t)) offer->Use();
        if (reward && rendered == 60) {
            // The figures wait by the station's middle.
            if (auto& cam = CameraViewMgr::Instance().cameraCtrl)
                cam->MoveCameraLook(engine::Vec3(0.0f, 0.0f, -1.7f), 1.0f);
            continue;
        }
        if (part && rendered == 60)
            if (BuildingView* v = view->buildingViewCtrl->GetView(part->RefData->BuildingUnlockedItem))
                if (auto& cam = CameraViewMgr::Instance().cameraCtrl)
                    cam->MoveCameraLook(engine::Vec3(-3.0f, 0.0f, v->midPos.z - 6.0f), 1.0f);
    }
    for (auto& wv : WorkerMgr::Instance().itemViewList) {
        engine::Vec3 p = wv->transform ? wv->transform->position() : engine::Vec3(0.0f);
        std::fprintf(stderr, "%s state %d tip %d at (%.1f, %.1f, %.1f) bag %d active %d\n",
                     wv->WorkerID.c_str(), static_cast<int>(wv->TopState()),
                     static_cast<int>(wv->workerTip->workerTipCdt), p.x, p.y, p.z, wv->workerBagProxy->BagNum,
                     wv->gameObject && wv->gameObject->activeInHierarchy() ? 1 : 0);
    }
    const std::vector<uint8_t> px = shot.Render();
    return !px.empty() && shot.WritePng(out, px) ? 0 : 1;
}
