// world_shot: renders a fresh world with one building part half built (some pieces finished, the next
// ones in hologram) and the camera on it, and writes one frame as PNG. For the README and for looking at
// the world assets.
//     world_shot OUT.png [WORLD] [PART | All] [FRAME] [WxH]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "model/builditem/BuildItemData.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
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

    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "world_shot";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.hidden = true;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "world_shot: %s\n", error.c_str());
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
    options.world = world;
    GameApp app;
    if (!app.Boot(options)) return 1;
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
    auto item = ParseEnumName<BuildingUnlockedItem>(partName, true);
    while (rendered < frame) {
        app.Frame(GameOptions::kDefaultFixedDt);
        window.SwapBuffers();
        FactoryInfo* info = FactoryMgr::Instance().curFactoryInfo;
        if (started || (!item && partName != "All") || !info ||
            !FactoryViewMgr::Instance().currentFactoryView || rendered < 60)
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
    app.Shutdown();
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    window.Close();
    return code;
}
