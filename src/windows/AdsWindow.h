#pragma once
// AdsWindow: the confirmation screen of every video reward. It shows the panel of one reward kind, plays a
// video when the player accepts, and once the video was watched to the end grants the reward (a boost
// starts, materials are paid) and runs the requester's callback. It also offers the offline reward when
// the game comes back: taken as it is without a video, doubled with one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "ads/AdRewardGrant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/msg/MsgArgs.h"
#include "framework/window/BaseWindowWrapper.h"
#include "model/ADRewardType.h"

class FacilityStorageData;

// One reward panel of the window.
class AdsPanelView {
public:
    AdsPanelView(ADRewardType type, engine::GameObject& go);
    // Shows or hides the panel; when shown, fills the amounts of the materials on offer.
    void Show(bool show);

    engine::Ref<engine::GameObject> go;
    ADRewardType type;
    engine::Ref<engine::ui::Button> button;      // watch the video
    engine::Ref<engine::ui::Button> btnCollect;  // Offline only: take the reward without a video
    engine::Ref<engine::ui::Image> imgMain, imgIcon, imgGlass;
    engine::Ref<engine::ui::Text> txtIron, txtGlass;
    float metalMul = AdRewardGrant::kResourcesMul;
    float glassMul = AdRewardGrant::kResourcesMul;
    int32_t rewardIron = 0;
    int32_t rewardGlass = 0;
};

class AdsWindow : public BaseWindowWrapper<AdsWindow> {
public:
    std::string TypeName() const override { return "AdsWindow"; }

    // The one entry point for video rewards: shows the panel of `type`; `action` runs once the reward
    // was granted.
    static void OpenWindow(ADRewardType type, std::function<void()> action);
    // The offline reward for `offlineTime` seconds away (the offer OfflineReward holds).
    static void OpenOfflineWindow(int64_t offlineTime);
    // Open and showing the panel of `type` (the window is never created to answer).
    static bool IsShowing(ADRewardType type);
    // A time away as the game's timers show it: m:ss, or h:mm:ss from an hour on.
    static std::string AwayClock(int64_t seconds);
    // Whether `type` can be had here: without videos (--ads off) only the offline reward, taken as it is.
    // What offers anything else hides its way in.
    static bool IsOffered(ADRewardType type);

    // The reward was granted: runs the action, then closes.
    void SuccessAD();
    void OnWatchClick();
    void OnCollectClick();

    static constexpr const char* kClosedEarlyTip = "The video was closed early, so no reward was given.";
    static constexpr const char* kFailedTip =
        "The video could not be shown, so no reward was given. Try again later.";
    static constexpr const char* kAwayText = "You were away for {0}. The lifts kept working.";

    int64_t offlineTime = 0;
    ADRewardType curRewardType = ADRewardType::Resources;
    std::function<void()> action;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Text> txtAway;  // the offline panel's text: how long the player was away
    std::map<ADRewardType, std::unique_ptr<AdsPanelView>> viewDic;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    // One opening of the window: its reward is granted at most once, however many answers arrive.
    struct Offer {
        ADRewardType type;
        std::function<void()> action;
        const void* world = nullptr;
        bool granted = false;
    };
    static void Grant(const std::shared_ptr<Offer>& offer, bool doubled);
    // A video that granted nothing says why: closed early (code 1) or failed.
    static void NoRewardTip(int32_t code);
    void ShowPanels();
    void OnScheduleChange(const MsgArgs& args);

    std::shared_ptr<Offer> offer_;
};
