#pragma once
// OfflineReward: the reward for time spent away, as offered when the game comes back (ShowOfflineReward)
// and paid once: single without a video, double with one.

#include <cstdint>

#include "ads/AdRewardGrant.h"
#include "framework/base/Singleton.h"
#include "framework/msg/MsgArgs.h"

class OfflineReward : public Singleton<OfflineReward> {
public:
    // Listens for the offer.
    void Init();
    // An offer for `secondsAway` (at most 900 s count) in the current world's stores; replaces an
    // offer not yet taken.
    void Offer(int64_t secondsAway);
    // Pays the offer once (doubled after a video); false (logged) when there is none to pay.
    bool Collect(bool doubled);

    bool HasOffer() const { return pending; }

    void OnShowOfflineReward(const MsgArgs& args);

    int64_t offlineTime = 0;
    RewardAmounts offer;
    bool pending = false;

private:
    friend class Singleton<OfflineReward>;
    OfflineReward() = default;
    ~OfflineReward() override;
    bool hasInit_ = false;
};
