/*
 * Pairs each video request with the callbacks waiting for its answers. ShowRewardAD files them
 * under a fresh id and gives the ad service a closure holding that id, with which Answer finds
 * them again. A success removes the entry; a failure leaves it for a later success.
 */
#include "ads/MyAdManager.h"

#include <atomic>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "framework/service/AdPlacement.h"

namespace {
// Ids are never reused in a process, so a late answer cannot reach a newer request.
std::atomic<uint64_t> nextId{1};
}  // namespace

void MyAdManager::ShowRewardAD(ADRewardType adType, CallBack doneCallBack, FailedCallBack failedCallBack) {
    const uint64_t id = nextId++;
    // Ids only grow and the map is sorted by them, so begin() is the oldest request.
    if (open_.size() >= kOpenRequests) open_.erase(open_.begin());
    // Stored before ShowVideo, since the answer may arrive inside that call.
    open_[id] = Request{EnumName(adType), std::move(doneCallBack), std::move(failedCallBack)};
    // The answer only carries plain values across threads; the request itself stays on this one.
    const std::thread::id mainThread = std::this_thread::get_id();
    AdPlacement::Get().ShowVideo([id, mainThread](int32_t code, const std::string& error) {
        if (std::this_thread::get_id() == mainThread) {
            if (MyAdManager::HasInstance()) MyAdManager::Instance().Answer(id, code, error);
            return;
        }
        engine::MainThreadDispatcher::Post([id, code, error] {
            if (MyAdManager::HasInstance()) MyAdManager::Instance().Answer(id, code, error);
        });
    });
}

void MyAdManager::Answer(uint64_t id, int32_t code, const std::string& error) {
    auto it = open_.find(id);
    if (it == open_.end()) {
        engine::Log::Warning("MyAdManager: answer " + std::to_string(code) +
                             " for a video that was rewarded already (or is long gone) is ignored");
        return;
    }
    if (code != 0) {
        engine::Log::Info("MyAdManager: the " + it->second.name + " video gave code " + std::to_string(code) +
                          (error.empty() ? "" : " (" + error + ")") + "; no reward yet");
        if (it->second.failed) it->second.failed(code);
        return;
    }
    // Moved out and erased before it runs: the callback may request another video and change
    // open_, and a second code 0 then finds nothing to pay.
    CallBack done = std::move(it->second.done);
    open_.erase(it);
    if (done) done();
}

bool MyAdManager::IsRewardADAvailable() const { return AdPlacement::Get().IsVideoAvailable(); }

void MyAdManager::Event(const std::string& eventName, const EventProperties& properties) {
    engine::Log::Debug(EventLine(eventName, properties));
}
