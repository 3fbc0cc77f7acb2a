/*
 * Keeps the latest offline offer between the message that brings it and the call that collects it.
 * Offer calculates the amounts from the current world's stores, and pending lets Collect pay them
 * once.
 */
#include "ads/OfflineReward.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "model/factory/FactoryMgr.h"

OfflineReward::~OfflineReward() {
    if (hasInit_)
        Send::UnregisterMsg(SendType::ShowOfflineReward, {this, &OfflineReward::OnShowOfflineReward});
}

void OfflineReward::Init() {
    if (hasInit_) return;
    hasInit_ = true;
    Send::RegisterMsg(SendType::ShowOfflineReward, {this, &OfflineReward::OnShowOfflineReward});
}

void OfflineReward::OnShowOfflineReward(const MsgArgs& args) {
    const float seconds = args.Float(0);
    // Checked before the cast, since converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(seconds)) {
        engine::Log::Error("OfflineReward: an offer of a non-finite time away is ignored");
        return;
    }
    Offer(static_cast<int64_t>(seconds));
}

void OfflineReward::Offer(int64_t secondsAway) {
    offer = AdRewardGrant::OfflineOffer(secondsAway, FactoryMgr::Instance().curFactoryInfo);
    // Holds the time that counted: 2000 s away becomes 900, and a negative time becomes 0.
    offlineTime = std::clamp<int64_t>(secondsAway, 0, AdRewardGrant::kMaxOfflineSeconds);
    // An offer of nothing is not collectable, and it also cancels an earlier one still waiting.
    pending = offer.alloy > 0 || offer.chip > 0;
    engine::Log::Info("OfflineReward: " + std::to_string(offlineTime) + " s away offers " +
                      std::to_string(offer.alloy) + " alloy and " + std::to_string(offer.chip) + " chips");
}

bool OfflineReward::Collect(bool doubled) {
    if (!pending) {
        engine::Log::Warning("OfflineReward: no offline reward to collect");
        return false;
    }
    pending = false;  // before paying: a second answer arriving meanwhile finds nothing
    AdRewardGrant::CollectResources(offer, doubled ? 2.0f : 1.0f);
    return true;
}
