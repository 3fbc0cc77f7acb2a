#include "windows/MinorWindowsLayer.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/core/LaunchSteps.h"
#include "framework/save/LocalSave.h"
#include "framework/tutorial/TutorialMgr.h"
#include "framework/window/WindowMgr.h"
#include "windows/CheatingWindow.h"
#include "windows/FitInParent.h"
#include "windows/GameUiHooks.h"
#include "windows/GoldItemWindow.h"
#include "windows/GuideWindow.h"
#include "windows/LanguageWindow.h"
#include "windows/MainWindow.h"
#include "windows/NewWorldWindow.h"
#include "windows/OpenWindowProxy.h"
#include "windows/RateWindow.h"
#include "windows/RevealWindow.h"
#include "windows/SettingsWindow.h"
#include "windows/SidebarRewardWindow.h"
#include "windows/TutorialCtrl.h"
#include "windows/WorldMaskWindow.h"
#include "windows/ZoMsgTipWindow.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"
#include "world/WorldHooks.h"

namespace {

// The lift of the current world's alloy platform.
engine::Transform* CurrentLift() {
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view || !view->facilityViewCtrl) return nullptr;
    auto& views = view->facilityViewCtrl->ViewDic;
    auto it = views.find(FacilityType::AlloyPoint);
    auto* lift = it != views.end() ? dynamic_cast<LiftPlatformView*>(it->second.Get()) : nullptr;
    return lift ? lift->transLift.Get() : nullptr;
}

// Save notices wait for the first play frame: before it there is no window to show them in.
bool g_noticesReady = false;
uint64_t g_noticeShown = 0;

}  // namespace

void ShowSaveNotices() {
    if (!g_noticesReady || LocalSave::StatusVersion() == g_noticeShown) return;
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

    TutorialMgr::Instance().maker = [] { return std::make_unique<TutorialCtrl>(); };
    // The lift platform asks whether the tutorial runs and reports the end of its first run.
    WorldHooks& hooks = WorldHooks::Get();
    hooks.isInFeature = [] { return TutorialMgr::Instance().IsInFeature(); };
    hooks.checkFeatureNextFollowUp = [] {
        TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::FollowUp);
    };
    if (!TutorialCtrl::liftSource) TutorialCtrl::liftSource = CurrentLift;

    // What the main and list windows ask of the tutorial, the tip, the satellite and the panel.
    GameUiHooks& ui = GameUiHooks::Instance();
    ui.isInFeature = [] { return TutorialMgr::Instance().IsInFeature(); };
    ui.isFeaturesOpen = [](int32_t step) {
        return TutorialMgr::Instance().IsFeaturesOpen(static_cast<BaseTutorialState>(step));
    };
    ui.checkFeatureNext = [](int32_t step) {
        TutorialMgr::Instance().CheckFeatureNext(static_cast<BaseTutorialState>(step));
    };
    ui.featureEnd = [] { TutorialMgr::Instance().FeatureEnd(); };
    ui.showTip = [](const std::string& key) { ZoMsgTipWindow::ShowTip(key); };
    ui.goldWindowIsShow = [] {
        // Asked every frame: never create the window for the question.
        auto& all = WindowMgr::Instance().allList;
        auto it = all.find("GoldItemWindow");
        auto* w = it != all.end() ? dynamic_cast<GoldItemWindow*>(it->second.Get()) : nullptr;
        return w && w->isShow;
    };
    ui.cheatClickToOpen = [] {
        if (CheatingWindow* w = CheatingWindow::Instance()) w->ClickToOpen();
    };
    CheatingWindow::goldItemToMax = [] {
        if (MainWindow* m = MainWindow::Instance()) m->GoldItemToMaxToMax();
    };
    LaunchSteps::AddStartup(StartupRow::Tutorial, 0, "TutorialMgr.Init",
                            [] { TutorialMgr::Instance().Init(); });
    LaunchSteps::AddOnStartBattle(0, "TutorialCtrl.StartBattle",
                                  [] { TutorialMgr::Instance().StartBattle(); });
    g_noticesReady = false;
    g_noticeShown = 0;
    LaunchSteps::AddOnStartBattle(2, "SaveNotices", [] {
        g_noticesReady = true;
        ShowSaveNotices();
    });
}
