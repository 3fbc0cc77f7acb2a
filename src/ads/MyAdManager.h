#pragma once
// MyAdManager: the game's one door to rewarded videos. It asks the ad placement manager for a video and
// turns its result code into a plain success callback; it is also the analytics hook of the model.

#include <functional>
#include <string>

#include "framework/base/Singleton.h"
#include "model/ADRewardType.h"
#include "model/ModelHooks.h"

class MyAdManager : public Singleton<MyAdManager> {
public:
    using CallBack = std::function<void()>;
    // Told the result code of a video that granted nothing: 1 closed early, 2 failed.
    using FailedCallBack = std::function<void(int32_t code)>;

    void Init() {}
    void Update() {}
    // Requests one video. `doneCallBack` runs once, on the main thread, when the video was watched to the
    // end (code 0); a closed or failed video runs `failedCallBack` with its code instead (so that the
    // player can be told why nothing was granted); any further answer for the same video runs nothing.
    void ShowRewardAD(ADRewardType adType, CallBack doneCallBack, FailedCallBack failedCallBack = {});
    // False in the off mode: windows hide what they would offer for a video.
    bool IsRewardADAvailable() const;
    // Analytics: nothing is recorded in this game.
    void Event(const std::string& eventName, const EventProperties& properties);
    void ShowBannerAD() {}
    void HideBannerAD() {}

private:
    friend class Singleton<MyAdManager>;
    MyAdManager() = default;
};
