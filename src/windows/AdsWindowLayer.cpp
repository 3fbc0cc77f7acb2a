/*
 * Hooks the ads window into the program. One function registers the component under its name; the
 * other adds a startup step that makes the opener listen for ShowOfflineReward. When the message
 * arrives, the opener passes the time away on to the window, provided OfflineReward holds an
 * offer.
 */
#include "windows/AdsWindowLayer.h"

#include "ads/OfflineReward.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/base/Singleton.h"
#include "framework/core/LaunchSteps.h"
#include "framework/msg/Send.h"
#include "windows/AdsWindow.h"

namespace {

// Opens the offline window once OfflineReward has taken the offer (it listens first).
class OfflineWindowOpener : public Singleton<OfflineWindowOpener> {
public:
    void Init() {
        // A repeated Init must not register twice, or one message would call OnShow twice.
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
        // Undoes only a registration that was made, and only while Send still exists at shutdown.
        if (on_ && Send::HasInstance())
            Send::UnregisterMsg(SendType::ShowOfflineReward,
                                BroadcastCallBack(this, &OfflineWindowOpener::OnShow));
    }
    bool on_ = false;
};

}  // namespace

void RegisterAdsWindowComponents() { engine::ComponentRegistry::Register<AdsWindow>("AdsWindow"); }

void RegisterAdsWindowLayer() {
    // After the boosts and the offline offer have started listening.
    LaunchSteps::AddStartup(StartupRow::AdRewards, 2, "AdsWindow.Init",
                            [] { OfflineWindowOpener::Instance().Init(); });
}
