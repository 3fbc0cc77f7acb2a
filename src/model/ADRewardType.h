#pragma once
// ADRewardType: the rewards a rewarded video pays for, and ADRewardState: where a timed offer stands.
// Shared by the ad boosts and by the workers and windows that react to them, so they live below all of
// them. Values are fixed: they travel on the bus and name save keys.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/refdata/EnumNames.h"

enum class ADRewardType : int32_t {
    Manager = 0,
    ExtraWorker = 1,
    Resources = 2,
    FlyBag = 3,
    CompleteBuild = 4,
    Schedule = 5,
    Offline = 6
};

template <>
struct EnumNames<ADRewardType> {
    static constexpr std::string_view kTypeName = "ADRewardType";
    static constexpr std::array<std::string_view, 7> kNames = {
        "Manager", "ExtraWorker", "Resources", "FlyBag", "CompleteBuild", "Schedule", "Offline"};
};

enum class ADRewardState : int32_t {
    Ready = 0,  // waiting; the clock counts towards showTime
    Show = 1,   // offered; the clock counts towards hideTime
    InUse = 2,  // running; the clock counts towards maxRewardTime
};

template <>
struct EnumNames<ADRewardState> {
    static constexpr std::string_view kTypeName = "ADRewardState";
    static constexpr std::array<std::string_view, 3> kNames = {"Ready", "Show", "InUse"};
};
