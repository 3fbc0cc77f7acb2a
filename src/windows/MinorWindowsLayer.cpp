/*
 * Registers the small windows' component types and hooks the tutorial and the save notices into
 * the launch steps. ShowSaveNotices stays silent until the battle-start step set up here raises
 * g_noticesReady. From then on it compares the save's status version with the last one handled, so
 * calling it each frame repeats nothing.
 */
#include "windows/MinorWindowsLayer.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/core/LaunchSteps.h"
#include "framework/save/LocalSave.h"
#include "framework/tutorial/TutorialMgr.h"
#include "framework/window/WindowMgr.h"
#include "windows/BoostColumn.h"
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

namespace {

// Save notices wait for the first play frame: before it there is no window to show them in.
bool g_noticesReady = false;
// The status version handled last. A status still at version 0 counts as handled and shows
// nothing.
uint64_t g_noticeShown = 0;

}  // namespace

void ShowSaveNotices() {
    if (!g_noticesReady || LocalSave::StatusVersion() == g_noticeShown) return;
    // Recorded before the health is looked at, so a status that needs no notice is also done with,
    // and one version gives at most one notice.
    g_noticeShown = LocalSave::StatusVersion();
    const engine::StoreStatus& status = LocalSave::Status();
    if (status.health == engine::StoreHealth::Restored) {
        ZoMsgTipWindow::ShowNotice("Your progress was restored from a backup.", {}, 4.0f);
    } else if (status.health == engine::StoreHealth::StartedFresh) {
        ZoMsgTipWindow::ShowNotice("The save was damaged and could not be restored; a new game begins.", {},
                                   6.0f);
    } else if (status.health == engine::StoreHealth::NotSaved) {
        // Stays until tapped away: the player must not think the game is being saved.
        ZoMsgTipWindow::ShowNotice("Progress cannot be saved: {0}", {status.reason}, 1e9f);
    }
}

void RegisterMinorWindows(bool cheats) {
    using engine::ComponentRegistry;
    // Each name here equals its class name, and for NewWorldWindow, RateWindow, RevealWindow and
    // OpenWindowProxy also what TypeName returns. Keep them in step when renaming.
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
    ComponentRegistry::Register<BoostColumn>("BoostColumn");

    // A static member, so it holds for the window type as a whole, and a call without an argument
    // switches it off.
    CheatingWindow::developerFlag = cheats;

    // Only the lambda is stored now; the TutorialCtrl is created when the step runs, and
    // TutorialMgr takes ownership of it.
    LaunchSteps::AddStartup(StartupRow::Tutorial, 0, "TutorialMgr.Init",
                            [] { TutorialMgr::Instance().Init(std::make_unique<TutorialCtrl>()); });
    LaunchSteps::AddOnStartBattle(0, "TutorialCtrl.StartBattle",
                                  [] { TutorialMgr::Instance().StartBattle(); });
    // Registering again starts over: notices wait for the next battle start, and a status already
    // shown may be shown once more.
    g_noticesReady = false;
    g_noticeShown = 0;
    LaunchSteps::AddOnStartBattle(2, "SaveNotices", [] {
        // Must come before the call, which returns at once while the flag is false. Calling here
        // shows a waiting notice without needing another frame.
        g_noticesReady = true;
        ShowSaveNotices();
    });
}
