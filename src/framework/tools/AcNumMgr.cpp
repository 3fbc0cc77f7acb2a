/*
 * Shortens a number by repeated division by 1000 and appends a suffix chosen by how many divisions
 * it took. The suffixes come through the two callbacks given to SetUnitSource.
 */
#include "framework/tools/AcNumMgr.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

std::optional<std::string> AcNumMgr::ACNum(double num, AcNumCdt acNumCdt, int unitCount) {
    if (acNumCdt != AcNumCdt::Auto && acNumCdt != AcNumCdt::UnFloat && acNumCdt != AcNumCdt::Float)
        return std::nullopt;
    // Infinity divided by 1000 stays infinite, so the loop below would never end.
    if (!std::isfinite(num)) {
        engine::Log::Error("ACNum: the number is not finite");
        return std::nullopt;
    }
    const double threshold = std::pow(10.0, unitCount);
    // Negative numbers also return here and are written without a suffix.
    if (num < threshold) return engine::FormatNumber(num, acNumCdt == AcNumCdt::Float ? "#0.0" : "#0");

    int k = 0;
    // num > 0 ends the loop even when the threshold underflowed to zero.
    while (num >= threshold && num > 0) {
        num /= 1000.0;
        ++k;
    }
    // With unitCount 3, 1234567 becomes 1234.567 and then 1.234567, so k is 2 and the suffix is
    // row key 1.
    return engine::FormatNumber(num, acNumCdt == AcNumCdt::UnFloat ? "##" : "##.#") + GetUnit(k);
}

void AcNumMgr::SetUnitSource(std::function<int()> rowCount, std::function<std::string(int key)> partText) {
    rowCount_ = std::move(rowCount);
    partText_ = std::move(partText);
}

std::string AcNumMgr::GetUnit(int k) const {
    if (k < 1 || !rowCount_ || !partText_) return "";
    // Row k - 1 must exist; a registry of n rows serves n suffixes.
    if (rowCount_() < k) return "";
    return partText_(k - 1);
}
