#include "windows/MinorWindowsLayer.h"

#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/LaunchSteps.h"
#include "framework/tutorial/TutorialMgr.h"
#include "framework/window/WindowMgr.h"
#include "windows/CheatingWindow.h"
#include "windows/FitInParent.h"
#include "windows/GoldItemWindow.h"
#include "windows/GuideWindow.h"
#include "windows/LanguageWindow.h"
#include "windows/NewWorldWindow.h"
#include "windows/OpenWindowProxy.h"
#include "windows/RateWindow.h"
#include "windows/RevealWindow.h"
#include "windows/SettingsWindow.h"
#include "windows/SidebarRewardWindow.h"
#include "windows/TutorialCtrl.h"
#include "windows/WorldMaskWindow.h"
#include "windows/ZoMsgTipWindow.h"

void RegisterMinorWindows(bool cheats) {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GoldItemWindow>("GoldItemWindow");
    ComponentRegistry::Register<ZoMsgTipWindow>("ZoMsgTipWindow");
    ComponentRegistry::Register<NewWorldWindow>("NewWorldWindow");
    ComponentRegistry::Register<WorldMaskWindow>("WorldMaskWindow");
    ComponentRegistry::Register<RevealWindow>("RevealWindow");
    ComponentRegistry::Register<SettingsWindow>("SettingsWindow");
    ComponentRegistry::Register<LanguageWindow>("LanguageWindow");
    ComponentRegistry::Register<RateWindow>("RateWindow");
    ComponentRegistry::Register<SidebarRewardWindow>("SidebarRewardWindow");
    ComponentRegistry::Register<GuideWindow>("GuideWindow");
    ComponentRegistry::Register<CheatingWindow>("CheatingWindow");
    ComponentRegistry::Register<OpenWindowProxy>("OpenWindowProxy");
    ComponentRegistry::Register<FitInParent>("FitInParent");

    CheatingWindow::developerFlag = cheats;

    LaunchSteps::AddStartup(StartupRow::Tutorial, 0, "TutorialMgr.Init",
                            [] { TutorialMgr::Instance().Init(std::make_unique<TutorialCtrl>()); });
    LaunchSteps::AddOnStartBattle(0, "TutorialCtrl.StartBattle",
                                  [] { TutorialMgr::Instance().StartBattle(); });
}
