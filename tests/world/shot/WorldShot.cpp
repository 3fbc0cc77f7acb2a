// world_shot: renders a fresh world with one building part half built (some pieces finished, the next
// ones in hologram) and the camera on it, and writes one frame as PNG. For the README and for looking at
// the world assets.
//     world_shot OUT.png [WORLD] [PART | All] [FRAME] [WxH]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShotGame.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/msg/Send.h"
#include "framework/refdata/EnumNames.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefFacilityData.h"
#include "world/FactoryViewMgr.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: world_shot OUT.png [WORLD] [PART] [FRAME] [WxH]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int world = argc > 2 ? std::atoi(argv[2]) : 1;
    const std::string partName = argc > 3 ? argv[3] : "Cloister_Frame";
    const int frame = argc > 4 ? std::atoi(argv[4]) : 200;
    int width = 540, height = 960;
    if (argc > 5) std::sscanf(argv[5], "%dx%d", &width, &height);

    ShotGame shot;
    std::string error;
    if (!shot.Open(width, height, "", error, /*firstStart=*/false, world)) {
        std::fprintf(stderr, "world_shot: %s\n", error.c_str());
        return 2;
    }
    bool started = false;
    auto item = ParseEnumName<BuildingUnlockedItem>(partName, true);
    for (int f = 1; f <= frame; ++f) {
        shot.Step(1);
        FactoryInfo* info = FactoryMgr::Instance().curFactoryInfo;
        if (started || (!item && partName != "All") || !info ||
            !FactoryViewMgr::Instance().currentFactoryView || f < 60)
            continue;
        started = true;
        if (partName == "All") {
            // Every part finished and every facility built: the merged models of map 1 show.
            info->buildingInfo->UnLockAll();
            for (FacilityData* f : info->facilityInfo->FacilityDataList)
                if (f->Level() == 0) {
                    f->BuildAll();
                    Send::SendMsg(SendType::RefreshFacilityView, {MsgArg(f->RefData->FacilityType)});
                }
            if (auto& cam = CameraViewMgr::Instance().cameraCtrl)
                cam->MoveCameraLook(engine::Vec3(0, 0, 12), 0.5f);
            continue;
        }
        BuildingItemData** found = info->buildingInfo->BuildingItemDataDic.Find(*item);
        if (!found || !(*found)->StartBuild()) {
            std::fprintf(stderr, "world_shot: %s cannot be built on world %d\n", partName.c_str(), world);
            continue;
        }
        info->GetBuildData();
        BuildItemData* build = (*found)->BuildItemData.get();
        // Deliver a little over half of every material.
        for (EnumCurrencyType mat : build->BuildCurrencyTypeList)
            if (auto* c = build->GetCurrencyData(mat)) build->AddCurrency(mat, c->CostCount * 5 / 8, {});
        if (BuildingView* view =
                FactoryViewMgr::Instance().currentFactoryView->buildingViewCtrl->GetView(*item))
            if (auto& cam = CameraViewMgr::Instance().cameraCtrl) cam->MoveCameraLook(view->midPos, 0.5f);
    }
    const std::vector<uint8_t> px = shot.Render();
    return !px.empty() && shot.WritePng(out, px) ? 0 : 1;
}
