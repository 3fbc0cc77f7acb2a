#pragma once
// AcNumMgr: short texts for large numbers ("1.2" plus a unit suffix for 1234 with three digits).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/base/Singleton.h"

// How ACNum shows decimals.
enum class AcNumCdt : int32_t { Auto = 0, UnFloat = 1, Float = 2 };

class AcNumMgr : public Singleton<AcNumMgr> {
public:
    // num as it is below 10^unitCount ("#0.0" for Float, "#0" otherwise); above, divided by 1000 until it
    // is below, shown with at most one decimal ("##.#", or "##" for UnFloat) and the suffix of the number
    // of divisions. None for an unknown AcNumCdt or a number that is not finite.
    std::optional<std::string> ACNum(double num, AcNumCdt acNumCdt, int unitCount);

    // The unit registry: how many rows it holds and the suffix text of the row with a key. Until a
    // source is set there are no rows, so every suffix is empty.
    void SetUnitSource(std::function<int()> rowCount, std::function<std::string(int key)> partText);

    // The suffix for k divisions by 1000: the row with key k - 1, empty when there is none.
    std::string GetUnit(int k) const;

private:
    friend class Singleton<AcNumMgr>;
    AcNumMgr() = default;

    std::function<int()> rowCount_;
    std::function<std::string(int)> partText_;
};
