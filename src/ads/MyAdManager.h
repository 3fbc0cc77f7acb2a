#pragma once
// MyAdManager: the game's one door to rewarded videos. It asks the ad placement manager for a video and
// turns its answers into a plain success callback; it is also the model's analytics hook.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/base/Singleton.h"
#include "model/ADRewardType.h"
#include "model/Analytics.h"

class MyAdManager : public Singleton<MyAdManager> {
public:
    using CallBack = std::function<void()>;
    // Told the result code of a video that granted nothing: 1 closed early, 2 failed.
    using FailedCallBack = std::function<void(int32_t code)>;

    // Failed requests kept for a late success; the oldest goes first.
    static constexpr size_t kOpenRequests = 16;

    void Init() {}
    void Update() {}
    // Requests one video (on the main thread). `doneCallBack` runs once, on the main thread, at the first
    // answer of code 0, whatever answers came before it (a failed load, then a real video); answers after
    // it run nothing. Each closed or failed answer before that runs `failedCallBack` with its code, so the
    // player can be told why nothing was granted. Answers from another thread are handed to the main
    // thread first.
    void ShowRewardAD(ADRewardType adType, CallBack doneCallBack, FailedCallBack failedCallBack = {});
    // False when no video can be had (--ads off): windows hide what they would offer for one.
    bool IsRewardADAvailable() const;
    // Analytics: nothing is recorded in this game; a debug line shows what would have been.
    void Event(const std::string& eventName, const EventProperties& properties);
    void ShowBannerAD() {}
    void HideBannerAD() {}

private:
    friend class Singleton<MyAdManager>;
    MyAdManager() = default;

    struct Request {
        std::string name;  // the reward's, for the log
        CallBack done;
        FailedCallBack failed;
    };
    // One answer to request `id`, on the main thread.
    void Answer(uint64_t id, int32_t code, const std::string& error);

    // Requests not granted yet, by id; only the main thread touches them.
    std::map<uint64_t, Request> open_;
};
