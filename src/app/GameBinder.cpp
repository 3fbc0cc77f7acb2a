#include "app/GameBinder.h"

#include <memory>
#include <optional>
#include <utility>

#include "ads/ADRewardInfo.h"
#include "ads/ADRewardMgr.h"
#include "ads/MyAdManager.h"
#include "ads/OfferWindow.h"
#include "ads/layer/DevAdPlacement.h"
#include "app/GameOptions.h"
#include "engine/core/Log.h"
#include "framework/camera/CameraWorld.h"
#include "framework/service/AdPlacement.h"
#include "framework/window/WindowMgr.h"
#include "model/Analytics.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "platform/PlatformAdPlacement.h"
#include "platform/PlatformManager.h"
#include "platform/ui/LogViewOpener.h"
#include "windows/AdsWindow.h"
#include "windows/BuildUIPresenter.h"
#include "windows/MainWindow.h"
#include "windows/RevealWindow.h"
#include "windows/SSWindow.h"
#include "workers/FighterCtrl.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerReveal.h"
#include "world/AdOffers.h"
#include "world/BuildUI.h"
#include "world/WorldCrew.h"
#include "world/WorldHud.h"

namespace {

// The ad manager is the model's analytics hook.
class AdManagerAnalytics final : public IAnalytics {
public:
    void Event(const std::string& eventName, const EventProperties& properties) override {
        MyAdManager::Instance().Event(eventName, properties);
    }
};

// The camera's wide view reads the current world and its station's grade.
class ModelCameraWorld final : public ICameraWorld {
public:
    int CurFactoryId() const override { return static_cast<int>(FactoryMgr::Instance().CurFactoryID()); }
    // Gives 0 while no world is current or the world has no building info, so the camera can ask
    // before the model is ready.
    int StationGrade() const override {
        FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
        return world && world->buildingInfo ? static_cast<int>(world->buildingInfo->Grade()) : 0;
    }
};

class WorkerCrew final : public IWorldCrew {
public:
    void Recycle() override { WorkerMgr::Instance().Recycle(); }
    void ReSet() override { WorkerMgr::Instance().ReSet(); }
    // Only the lookup runs here and its result is dropped; the two methods below go on to call the
    // controller it returns.
    void ShipSetData(FactoryView& view) override { FighterCtrl::Of(view); }
    void ShipUpdate(FactoryView& view) override { FighterCtrl::Of(view).Update(); }
    void ShipClearData(FactoryView& view) override { FighterCtrl::Of(view).ClearData(); }
};

// The timed offers are the ad boosts'; their window is the ads window.
class BoostOffers final : public IAdOffers {
public:
    // An empty optional tells the caller that there is no such offer, which no state value could
    // say. The state is a copy, so a caller that wants to follow it has to ask again.
    std::optional<ADRewardState> OfferState(ADRewardType type) const override {
        ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type);
        return info ? std::optional<ADRewardState>(info->state) : std::nullopt;
    }
    void OpenOffer(ADRewardType type) override { AdsWindow::OpenWindow(type, nullptr); }
    void ClearWorldBoosts() override { ADRewardMgr::Instance().Clear(); }
};

class AdsWindowOffers final : public IOfferWindow {
public:
    bool IsShowing(ADRewardType type) const override { return AdsWindow::IsShowing(type); }
};

// After a move to the next world the HUD opens again on the new world.
class MainWindowHud final : public IWorldHud {
public:
    void ShowNewWorld() override {
        // Opening comes first because Reset needs an instance to work on; the check covers the
        // case that there is still none. Reset is called on every move, so a main window that was
        // already there starts over for the new world.
        WindowMgr::Instance().OpenWindow<MainWindow>();
        if (MainWindow* m = MainWindow::Instance()) m->Reset();
        SSWindow::Prepare();  // the new world's rows, while its mask is still up
    }
};

class RevealWindowReveal final : public IWorkerReveal {
public:
    // walkOut is passed on and not called here: when the worker walks out is up to the reveal
    // window.
    void RevealWorker(std::function<void()> walkOut) override { RevealWindow::OpenThis(std::move(walkOut)); }
};

// The version label's seven taps open the placement's log viewer.
class PlacementLogView final : public LogViewOpener {
public:
    void openLogView() override { PlatformManager::Instance()->openLogView(); }
};

}  // namespace

void BindGameServices(const GameOptions& options) {
    // A bad --ads value does not stop the boot: it is logged and replaced, so mode has a value
    // from here on.
    std::optional<AdVideoMode> mode = ParseAdVideoMode(options.ads);
    if (!mode) {
        engine::Log::Error("--ads " + options.ads + " is not a mode; videos are watched at once");
        mode = AdVideoMode::Instant;
    }
    // askAgreement, set below, comes out true for a plain windowed run and for --headless with
    // --autoplay, and false for --headless alone and for any run with --world.
    PlatformSettings& settings = PlatformSettings::Current();
    // The two enums are separate types, so the mode is translated case by case; Instant is what
    // remains after the other two, and a new mode would land there unless it gets its own case.
    settings.ads = *mode == AdVideoMode::Simulate ? PlatformSettings::Ads::Simulate
                   : *mode == AdVideoMode::Off    ? PlatformSettings::Ads::Off
                                                  : PlatformSettings::Ads::Instant;
    // Runs no player answers (headless without the bot, a tester's throwaway world) never wait for the
    // agreement, and never store it.
    settings.askAgreement = !options.world && !(options.headless && !options.autoplay);
    // Bound by its bare address while the services below hand over ownership, so it must outlive
    // this call and is static.
    static PlacementLogView logView;
    LogViewOpener::Bind(&logView);
    // Created after the settings are filled in, so a placement that reads them straight away finds
    // this run's values.
    AdPlacement::Bind(std::make_unique<PlatformAdPlacement>());
    Analytics::Bind(std::make_unique<AdManagerAnalytics>());
    CameraWorld::Bind(std::make_unique<ModelCameraWorld>());
    WorldCrew::Bind(std::make_unique<WorkerCrew>());
    AdOffers::Bind(std::make_unique<BoostOffers>());
    OfferWindow::Bind(std::make_unique<AdsWindowOffers>());
    WorldHud::Bind(std::make_unique<MainWindowHud>());
    BuildOverlays::Bind(std::make_unique<BuildUIOverlays>());
    WorkerReveal::Bind(std::make_unique<RevealWindowReveal>());
}
