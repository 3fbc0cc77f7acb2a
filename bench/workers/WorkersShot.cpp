// workers_shot: renders world 1 with a small crew building the Cloister's frame on their own, and writes
// one frame as PNG. For the README and for looking at the workers.
//     workers_shot OUT.png [FRAME] [WORKERS] [WxH]      (WORKERS_SHOT_FLY=1: in fly mode;
//     WORKERS_SHOT_IDLE=1: nothing queued; WORKERS_SHOT_REWARD=offer: the extra worker and the manager on
//     offer, =work: both boosts running)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/ADRewardMgr.h"
#include "app/GameApp.h"
#include "app/WindowedRun.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/msg/Send.h"
#include "framework/refdata/EnumNames.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityInfo.h"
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

    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "workers_shot";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "workers_shot: %s\n", error.c_str());
        return 2;
    }
    auto renderer = engine::CreateGlRenderer();
    if (!renderer->Init()) return 2;
    engine::Renderer::SetCurrent(renderer.get());
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    engine::Screen::SetSize(w, h);

    RegisterPresentationModules();
    GameOptions options;
    options.fixedDt = GameOptions::kDefaultFixedDt;
    // A fresh game every time: a data folder of its own, emptied first.
    options.dataDir = (std::filesystem::temp_directory_path() / "workers_shot").string();
    std::filesystem::remove_all(options.dataDir);
    std::filesystem::create_directories(options.dataDir);
    GameApp app;
    const char* reward = std::getenv("WORKERS_SHOT_REWARD");
    // The offers wait while a tutorial step runs: the reward shots start past the tutorial.
    auto wire = [reward] {
        if (reward) LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true);
    };
    if (!app.Boot(options, wire)) return 1;
    InstallPresentationStages();
    engine::Renderer::SetCanvasSource(
        [](std::vector<engine::ui::CanvasDraw>& list) { engine::ui::CollectDrawLists(list); });
    int rendered = 0, code = 1;
    bool started = false;
    engine::Runtime::AddStage(engine::FrameStage::Render, [&] {
        engine::ui::UpdateCanvases();
        renderer->RenderFrame(w, h);
        if (++rendered == frame) {
            std::vector<uint8_t> pixels;
            if (renderer->ReadPixels(w, h, pixels) && engine::WritePng(out, w, h, pixels)) code = 0;
        }
    });
    BuildingItemData* part = nullptr;
    while (rendered < frame) {
        app.Frame(GameOptions::kDefaultFixedDt);
        window.SwapBuffers();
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
    app.Shutdown();
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    window.Close();
    return code;
}
