/*
 * Connects the game's windows to the engine and to the launch sequence. RegisterWindowComponents
 * ties component types to names and tells images how to measure sprites; RegisterWindowLayer hands
 * over callbacks that close window groups, open the window of a game state, and run two startup
 * jobs. Those callbacks capture nothing and fetch the managers when they run, so registering opens
 * no window.
 */
#include "windows/WindowLayer.h"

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
#include "windows/BuildUIView.h"
#include "windows/CompactRect.h"
#include "windows/FacilityWindow.h"
#include "windows/FitInParent.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/RoomFit.h"
#include "windows/SSWindow.h"
#include "windows/SoundFx.h"

void RegisterWindowComponents() {
    using engine::ComponentRegistry;
    // Nine-patch panels, rows and buttons need their sprites' pixel sizes; the renderer's textures know them.
    engine::ui::Image::SetSpriteSizeResolver([](const engine::Asset& sprite) {
        auto* tex = dynamic_cast<const engine::Texture*>(&sprite);
        // A 64 by 32 texture gives (64, 32); an asset that is not a Texture gives a zero size.
        return tex ? engine::Vec2(static_cast<float>(tex->width), static_cast<float>(tex->height))
                   : engine::Vec2(0);
    });
    // The strings are lookup keys for prefabs, so a changed name must be changed in the assets as
    // well.
    ComponentRegistry::Register<WindowInfo>("WindowInfo");
    ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
    ComponentRegistry::Register<ZoGraphicRaycaster>("ZoGraphicRaycaster");
    ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
    // TutorialCtrl asks the registry for this same string before it requests the main window.
    ComponentRegistry::Register<MainWindow>("MainWindow");
    ComponentRegistry::Register<SSWindow>("SSWindow");
    ComponentRegistry::Register<FacilityWindow>("FacilityWindow");
    ComponentRegistry::Register<BuildUIView>("BuildUIView");
    ComponentRegistry::Register<CompactRect>("CompactRect");
    ComponentRegistry::Register<FitInParent>("FitInParent");
    ComponentRegistry::Register<RoomFit>("RoomFit");
    RegisterAdsWindowComponents();
}

void RegisterWindowLayer() {
    auto closeGroup = [](int group) { WindowMgr::Instance().CloseGroupWindow(group); };
    // Only Loading and Main open a window; other states fall to the default and open nothing.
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
    RegisterAdsWindowLayer();
    // The SoundFx instance is fetched when the Play row runs, not here.
    LaunchSteps::AddStartup(StartupRow::Play, 5, "SoundFx.Init", [] { SoundFx::Instance().Init(); });
}
