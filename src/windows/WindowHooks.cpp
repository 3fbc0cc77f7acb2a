#include "windows/WindowHooks.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/core/LaunchSteps.h"
#include "framework/window/UIRootTwoD.h"
#include "framework/window/WindowInfo.h"
#include "framework/window/WindowMgr.h"
#include "framework/window/ZoGraphicRaycaster.h"
#include "windows/LoadingWindow.h"

namespace {
// The main window arrives with the main-window work; until then its state opens nothing.
bool MainWindowBuilt() { return engine::ComponentRegistry::Has("MainWindow"); }
}  // namespace

void RegisterWindowComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<WindowInfo>("WindowInfo");
    ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
    ComponentRegistry::Register<ZoGraphicRaycaster>("ZoGraphicRaycaster");
    ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
}

void RegisterWindowLayer() {
    auto closeGroup = [](int group) { WindowMgr::Instance().CloseGroupWindow(group); };
    auto openStateWindow = [loggedNoMain = false](GameState state) mutable {
        switch (state) {
            case GameState::Loading: WindowMgr::Instance().OpenWindow<LoadingWindow>(); break;
            case GameState::Main:
                if (MainWindowBuilt()) {
                    WindowMgr::Instance().OpenWindow("MainWindow");
                } else {
                    if (!loggedNoMain)
                        engine::Log::Info("The main window is not built yet; the main state opens none");
                    loggedNoMain = true;
                }
                break;
            default: break;
        }
    };
    LaunchSteps::SetStateWindows(closeGroup, openStateWindow);
}
