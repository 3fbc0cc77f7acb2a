#pragma once
// Material counts are 32-bit: every sum and product of them is taken in 64 bits and saturated back, so a
// table or save with huge amounts gives a huge count, never a negative one.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace CountMath {

inline int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
inline int32_t Add(int32_t a, int64_t b) { return Saturate(static_cast<int64_t>(a) + b); }
// Operands are 32-bit, so the 64-bit product cannot overflow.
inline int32_t Mul(int32_t a, int32_t b) { return Saturate(static_cast<int64_t>(a) * b); }

}  // namespace CountMath
