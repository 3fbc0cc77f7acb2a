// window_shot: the game drawn with one of its windows open, written as PNG, for looking at a window
// before the game shows it.
//     window_shot OUT.png [--lang CODE] [--size WxH] [--open WindowName] [--frames N] [--build 1] [--look
//     X,Z]
// --build 1 orders the first part that can be built, as a tap on its row would.
// --boost 1 starts the three timed boosts and puts the resources package on offer.
// --ad TYPE opens the ads window on the panel of that reward (0 Manager … 6 Offline).
// --look X,Z turns the camera to look at that point of the floor (the overlay of a build, say).

#include <cstdio>
#include <cstring>
#include <string>

#include "ShotGame.h"
#include "ads/ADRewardMgr.h"
#include "ads/AdRewardGrant.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/lang/AccessMgr.h"
#include "framework/window/WindowMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsWindow.h"

int main(int argc, char** argv) {
    const char* usage =
        "usage: window_shot OUT.png [--lang CODE] [--size WxH] [--open Window] [--frames N]\n"
        "                   [--ui-scale PERCENT] [--marks 1]\n";
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    // The picture's name comes first; a flag in its place is a mistake, not a file to write.
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string out = argv[1], lang = "en", open;
    int w = 540, h = 960, frames = 60;
    bool build = false, boost = false;
    int ad = -1, scale = 0;
    bool marks = false;
    bool look = false;
    float lookX = 0.0f, lookZ = 0.0f;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lang"))
            lang = argv[i + 1];
        else if (!std::strcmp(argv[i], "--size"))
            std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        else if (!std::strcmp(argv[i], "--open"))
            open = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames"))
            frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--build"))
            build = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--boost"))
            boost = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--ad"))
            ad = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--marks"))
            marks = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--ui-scale"))
            scale = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--look"))
            look = std::sscanf(argv[i + 1], "%f,%f", &lookX, &lookZ) == 2;
    }
    ShotGame shot;
    std::string error;
    if (!shot.Open(w, h, lang, error)) {
        std::fprintf(stderr, "window_shot: %s\n", error.c_str());
        return 2;
    }
    if (!shot.StepUntilReady()) return 1;
    if (scale) AccessMgr::Instance().OverrideUiScale(scale);
    if (marks) AccessMgr::Instance().SetColourMarks(true);
    shot.Step(60);
    if (build)
        if (FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo)
            for (BuildingItemData* p : world->buildingInfo->BuildingItemDataList)
                if (p->IsCanBuild() && p->StartBuild()) break;
    if (boost) {
        for (ADRewardType t : {ADRewardType::Manager, ADRewardType::ExtraWorker, ADRewardType::FlyBag})
            AdRewardGrant::SuccessAD(t);
        ADRewardMgr::Instance().ToMaxTime(ADRewardType::Resources);
        shot.Step(200);  // a few seconds into the boosts
    }
    if (look)
        if (CameraCtrl* camera = CameraViewMgr::Instance().cameraCtrl.get())
            camera->MoveCameraLook(engine::Vec3(lookX, 0.0f, lookZ), 0.5f);
    if (ad >= 0 && ad <= 6) AdsWindow::OpenWindow(static_cast<ADRewardType>(ad), {});
    if (!open.empty()) WindowMgr::Instance().OpenWindow(open);
    shot.Step(frames);
    return shot.WritePng(out, shot.Render()) ? 0 : 1;
}
