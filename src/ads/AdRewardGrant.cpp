/*
 * Works out reward amounts from store capacities and applies the result of a watched video to the
 * current world. ResourcesOffer and OfflineOffer only calculate; CollectResources does the paying,
 * so an amount can be shown first and paid later. SuccessAD starts timed boosts through
 * ADRewardMgr, while builds and queue slots have calls of their own that report whether anything
 * was done.
 */
#include "ads/AdRewardGrant.h"

#include <algorithm>
#include <cmath>

#include "ads/ADRewardMgr.h"
#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"

namespace {

// Null when there is no world or it has no facility info; callers test the result before use.
FacilityStorageData* Store(const FactoryInfo* world, EnumCurrencyType type) {
    return world && world->facilityInfo ? world->facilityInfo->GetStorage(type) : nullptr;
}

int32_t Scaled(float factor, int32_t capacity) {
    // Computed in double, which holds every int32 exactly, then cut to whole units: 0.5 x 75 gives
    // 37. The cap keeps the cast in range, and a zero, negative or NaN product yields 0.
    const double v = std::trunc(static_cast<double>(factor) * capacity);
    return v > 0 ? static_cast<int32_t>(std::min(v, 2147483647.0)) : 0;
}

RewardAmounts Loads(float factor, const FactoryInfo* world) {
    RewardAmounts out;
    // A missing store leaves its amount at 0 and doesn't affect the other one.
    if (FacilityStorageData* s = Store(world, EnumCurrencyType::Alloy)) out.alloy = Scaled(factor, s->maxNum);
    if (FacilityStorageData* s = Store(world, EnumCurrencyType::Chip)) out.chip = Scaled(factor, s->maxNum);
    return out;
}

}  // namespace

RewardAmounts AdRewardGrant::ResourcesOffer(const FactoryInfo* world) { return Loads(kResourcesMul, world); }

RewardAmounts AdRewardGrant::OfflineOffer(int64_t secondsAway, const FactoryInfo* world) {
    if (secondsAway < 0) {
        engine::Log::Warning("Offline reward: " + std::to_string(secondsAway) +
                             " s away (clock set back); nothing to pay");
        return {};
    }
    if (secondsAway > kMaxOfflineSeconds) {
        engine::Log::Warning("Offline reward: " + std::to_string(secondsAway) + " s away counts as " +
                             std::to_string(kMaxOfflineSeconds));
        secondsAway = kMaxOfflineSeconds;
    }
    // 450 s is 1.5 loads, so a store with room for 200 offers 300. The cap of 900 s limits the
    // offer to three loads.
    return Loads(static_cast<float>(secondsAway) / kOfflineSecondsPerLoad, world);
}

void AdRewardGrant::CollectResources(const RewardAmounts& amounts, float mul) {
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    const int32_t alloy = Scaled(mul, amounts.alloy);
    const int32_t chip = Scaled(mul, amounts.chip);
    FacilityStorageData* alloyStore = Store(world, EnumCurrencyType::Alloy);
    FacilityStorageData* chipStore = Store(world, EnumCurrencyType::Chip);
    // One missing store is logged, but the other is still paid.
    if (!alloyStore || !chipStore)
        engine::Log::Error(
            "AdRewardGrant: the current world has no alloy or chip store; that part is not paid");
    // Paid in full even into a full store: the player watched for it.
    if (alloyStore) alloyStore->AddStorage(alloy, false);
    if (chipStore) chipStore->AddStorage(chip, false);
    engine::Log::Info("AdRewardGrant: paid " + std::to_string(alloy) + " alloy and " + std::to_string(chip) +
                      " chips");
    // Sent after both stores have changed, so listeners read the final counts.
    Send::SendMsg(SendType::RefreshResourcesCount);
}

void AdRewardGrant::SuccessAD(ADRewardType type) {
    switch (type) {
        case ADRewardType::Resources: {
            // Fixed before Use, whose messages run other code, so the payment is the offer as it
            // stood when the video succeeded.
            const RewardAmounts offer = ResourcesOffer(FactoryMgr::Instance().curFactoryInfo);
            if (ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type)) info->Use();
            CollectResources(offer, 1.0f);
            break;
        }
        case ADRewardType::Manager:
        case ADRewardType::ExtraWorker:
        case ADRewardType::FlyBag:
            // Use restarts the clock at 0, so a second video during a boost gives a full runtime
            // again, not an added one.
            if (ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type)) info->Use();
            break;
        case ADRewardType::CompleteBuild:
        case ADRewardType::Schedule:
        case ADRewardType::Offline: break;
    }
}

bool AdRewardGrant::CompleteBuild(BuildItemData* item) {
    if (!item) {
        engine::Log::Error("AdRewardGrant.CompleteBuild: no build");
        return false;
    }
    // Read once, so the check and the log line speak of the same state.
    const BuildingState state = item->State();
    if (state != BuildingState::Building && state != BuildingState::WaitBuildOver) {
        // A late answer: the build finished (or was never started) meanwhile; nothing to complete twice.
        engine::Log::Warning("AdRewardGrant.CompleteBuild: the build is " + EnumName(state) +
                             "; nothing to complete");
        return false;
    }
    item->BuildComplete();
    // Follows BuildComplete, so receivers find the item already completed.
    Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(item)});
    return true;
}

bool AdRewardGrant::AddScheduleSlot(BuildType queue) {
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    // Both infos are required whichever queue is asked for.
    if (!world || !world->buildingInfo || !world->facilityInfo) {
        engine::Log::Error("AdRewardGrant.AddScheduleSlot: no current world");
        return false;
    }
    // Every value other than Building goes to the facility queue.
    if (queue == BuildType::Building)
        world->buildingInfo->AddScheduleQueue();
    else
        world->facilityInfo->AddScheduleQueue();
    Send::SendMsg(SendType::RefreshScheduleUIView);
    return true;
}
