#pragma once
// The ranges the reference tables' numbers must keep. They sit far above the design data and far below
// what 32-bit counts can hold: the largest cost a row can produce (amount x build steps, or base + the
// highest level x add) stays under a billion. A value outside is logged and clamped at load.

#include <cstdint>

namespace RefLimits {

inline constexpr int32_t kMaxAmount = 1'000'000;    // a material amount of one step or one level
inline constexpr int32_t kMaxBuildCount = 1'000;    // visible build steps of a part
inline constexpr int32_t kMaxLevel = 1'000;         // highest facility level
inline constexpr int32_t kMaxGrade = 1'000;         // building grade
inline constexpr int32_t kMaxCycleAmount = 10'000;  // input or output of one production cycle
inline constexpr float kMaxBuildTime = 86'400.0f;   // seconds of a finishing wait: one day

}  // namespace RefLimits
