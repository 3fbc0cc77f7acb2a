#include "windows/WindowHooks.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "framework/core/LaunchSteps.h"
#include "framework/window/UIRootTwoD.h"
#include "framework/window/WindowInfo.h"
#include "framework/window/WindowMgr.h"
#include "framework/window/ZoGraphicRaycaster.h"
#include "windows/AdsWindowLayer.h"
#include "windows/BuildUIPresenter.h"
#include "windows/BuildUIView.h"
#include "windows/FacilityWindow.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/SSWindow.h"
#include "windows/SoundFx.h"
#include "world/BuildUI.h"
#include "world/BuildingUIPos.h"
#include "world/WorldHooks.h"

namespace {
// The drawn overlay of one world BuildUI: the presenter, anchored where the view's BuildingUIPos says.
class BuildUIDrawer : public IBuildUIDrawer {
public:
    void SetData(BuildItemData* data, std::shared_ptr<IBuildUIPos> pos) override {
        BuildUIPresenter::Anchor anchor;
        if (pos) {
            anchor.buildUIPos = [pos] { return pos->GetBuildUIPos(); };
            anchor.schedulePos = [pos] { return pos->GetSchedulePos(); };
        }
        ui.SetData(data, std::move(anchor));
    }
    void ShowUI() override { ui.ShowUI(); }
    void ShowBuildUI() override { ui.ShowBuildUI(); }
    void HideUI() override { ui.HideUI(); }
    void RefreshBuildTime() override { ui.RefreshBuildTime(); }
    void RefreshCurrency() override { ui.RefreshCurrency(); }
    void SetPos() override { ui.SetPos(); }
    void ClearData() override { ui.ClearData(); }

    BuildUIPresenter ui;
};
}  // namespace

void RegisterWindowComponents() {
    using engine::ComponentRegistry;
    // Nine-patch panels, rows and buttons need their sprites' pixel sizes; the renderer's textures know them.
    engine::ui::Image::SetSpriteSizeResolver([](const engine::Asset& sprite) {
        auto* tex = dynamic_cast<const engine::Texture*>(&sprite);
        return tex ? engine::Vec2(static_cast<float>(tex->width), static_cast<float>(tex->height))
                   : engine::Vec2(0);
    });
    ComponentRegistry::Register<WindowInfo>("WindowInfo");
    ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
    ComponentRegistry::Register<ZoGraphicRaycaster>("ZoGraphicRaycaster");
    ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
    ComponentRegistry::Register<MainWindow>("MainWindow");
    ComponentRegistry::Register<SSWindow>("SSWindow");
    ComponentRegistry::Register<FacilityWindow>("FacilityWindow");
    ComponentRegistry::Register<BuildUIView>("BuildUIView");
    RegisterAdsWindowComponents();
}

void RegisterWindowLayer() {
    auto closeGroup = [](int group) { WindowMgr::Instance().CloseGroupWindow(group); };
    auto openStateWindow = [](GameState state) {
        switch (state) {
            case GameState::Loading: WindowMgr::Instance().OpenWindow<LoadingWindow>(); break;
            case GameState::Main: WindowMgr::Instance().OpenWindow<MainWindow>(); break;
            default: break;
        }
    };
    LaunchSteps::SetStateWindows(closeGroup, openStateWindow);
    // The station window's rows and icons are made behind the loading window, once the world exists.
    LaunchSteps::AddStartup(StartupRow::FactoryView, 1, "SSWindow.Prepare", [] { SSWindow::Prepare(); });
    BuildUI::drawerFactory = [] { return std::make_unique<BuildUIDrawer>(); };
    // After a move to the next world the HUD is opened again and shows the new world.
    WorldHooks::Get().openMainWindow = [] {
        WindowMgr::Instance().OpenWindow<MainWindow>();
        if (MainWindow* m = MainWindow::Instance()) m->Reset();
        SSWindow::Prepare();  // the new world's rows, while its mask is still up
    };
    RegisterAdsWindowLayer();
    LaunchSteps::AddStartup(StartupRow::Play, 5, "SoundFx.Init", [] { SoundFx::Instance().Init(); });
}
