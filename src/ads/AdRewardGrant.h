#pragma once
// AdRewardGrant: what a watched video (or the offline reward without one) pays, into the construction
// model of the current world: the resources package, the offline reward, the completion of a build and
// an extra queue slot. The ads window calls these once it has a success.

#include <cstdint>

#include "model/ADRewardType.h"
#include "model/ModelEnums.h"

class BuildItemData;
class FactoryInfo;

// Alloy and chips on offer.
struct RewardAmounts {
    int32_t alloy = 0;
    int32_t chip = 0;
    bool operator==(const RewardAmounts&) const = default;
};

class AdRewardGrant {
public:
    static constexpr float kResourcesMul = 2.0f;          // store loads in the resources package
    static constexpr float kOfflineSecondsPerLoad = 300;  // seconds away worth one store load
    static constexpr int64_t kMaxOfflineSeconds = 900;

    // Twice the capacity of the world's alloy and chip stores.
    static RewardAmounts ResourcesOffer(const FactoryInfo* world);
    // One store load per 300 s away, at most 900 s; nothing for a negative absence.
    static RewardAmounts OfflineOffer(int64_t secondsAway, const FactoryInfo* world);
    // Pays `amounts` x `mul` into the current world's alloy and chip stores, then RefreshResourcesCount.
    static void CollectResources(const RewardAmounts& amounts, float mul);

    // The success of a video for `type`: a timed boost starts; the resources package also pays out.
    // CompleteBuild, Schedule and Offline pay through their own calls below.
    static void SuccessAD(ADRewardType type);
    // Finishes a build that is still under way and announces it a second time as the boost button does.
    // False (logged) for none, a locked or a finished build.
    static bool CompleteBuild(BuildItemData* item);
    // A 300-second queue slot for the current world's building or facility queue.
    static bool AddScheduleSlot(BuildType queue);
};
