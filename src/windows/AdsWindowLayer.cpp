/*
 * Connects the ads window and the reward panel to callers that reach them only through hooks.
 * RegisterAdsWindowLayer fills AdsHooks and AdLayerHooks, then queues a startup step that makes
 * OfflineWindowOpener listen for ShowOfflineReward. Once that step has run, the message opens the
 * offline window whenever an offer is waiting.
 */
#include "windows/AdsWindowLayer.h"

#include "ads/AdLayerHooks.h"
#include "ads/OfflineReward.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/base/Singleton.h"
#include "framework/core/LaunchSteps.h"
#include "framework/msg/Send.h"
#include "windows/AdsHooks.h"
#include "windows/AdsWindow.h"
#include "windows/RewardTimePanelProxy.h"

namespace {

// Holds as long as Manager is the lowest and Offline the highest reward kind; both ends count as
// valid.
bool ValidType(int32_t v) {
    return v >= static_cast<int32_t>(ADRewardType::Manager) &&
           v <= static_cast<int32_t>(ADRewardType::Offline);
}

// Opens the offline window once OfflineReward has taken the offer (it listens first).
class OfflineWindowOpener : public Singleton<OfflineWindowOpener> {
public:
    void Init() {
        // Without the flag a second Init would register the handler again; the destructor also
        // reads it to know whether there is anything to unregister.
        if (on_) return;
        on_ = true;
        Send::RegisterMsg(SendType::ShowOfflineReward, BroadcastCallBack(this, &OfflineWindowOpener::OnShow));
    }
    void OnShow(const MsgArgs&) {
        OfflineReward& reward = OfflineReward::Instance();
        if (reward.HasOffer()) AdsWindow::OpenOfflineWindow(reward.offlineTime);
    }

private:
    friend class Singleton<OfflineWindowOpener>;
    OfflineWindowOpener() = default;
    ~OfflineWindowOpener() override {
        if (on_ && Send::HasInstance())
            Send::UnregisterMsg(SendType::ShowOfflineReward,
                                BroadcastCallBack(this, &OfflineWindowOpener::OnShow));
    }
    bool on_ = false;
};

}  // namespace

void RegisterAdsWindowComponents() { engine::ComponentRegistry::Register<AdsWindow>("AdsWindow"); }

void RegisterAdsWindowLayer() {
    AdsHooks& hooks = AdsHooks::Instance();
    hooks.openAdsWindow = [](int32_t type, std::function<void()> onSuccess) {
        // The hook takes a plain integer, so the range is checked before the cast. A bad value is
        // logged and onSuccess never runs.
        if (!ValidType(type)) {
            engine::Log::Error("AdsWindow: no reward of type " + std::to_string(type));
            return;
        }
        AdsWindow::OpenWindow(static_cast<ADRewardType>(type), std::move(onSuccess));
    };
    hooks.rewardPanelSetData = [](engine::GameObject& panel) { RewardTimePanelProxy::Of(panel).SetData(); };
    hooks.rewardPanelClearData = [](engine::GameObject& panel) {
        // Only looks the component up: a panel without one has nothing to clear.
        if (auto* p = panel.GetComponent<RewardTimePanelProxy>()) p->ClearData();
    };
    hooks.rewardPanelUpdate = [](engine::GameObject& panel, float dt) {
        if (auto* p = panel.GetComponent<RewardTimePanelProxy>()) p->Step(dt);
    };
    AdLayerHooks::Get().isAdsWindowShowing = [](ADRewardType type) { return AdsWindow::IsShowing(type); };
    // After the boosts and the offline offer have started listening.
    LaunchSteps::AddStartup(StartupRow::AdRewards, 2, "AdsWindow.Init",
                            [] { OfflineWindowOpener::Instance().Init(); });
}
