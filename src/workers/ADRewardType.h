#pragma once
// The ad boosts, as the worker manager reads them from the boost messages.

#include <cstdint>

enum class ADRewardType : int32_t {
    Manager = 0,
    ExtraWorker = 1,
    Resources = 2,
    FlyBag = 3,
    CompleteBuild = 4,
    Schedule = 5,
    Offline = 6
};
