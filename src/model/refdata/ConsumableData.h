#pragma once
// ConsumableData: one material of a cost: the material, the amount at level 0 (or per build step) and
// the amount added per level.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/ModelEnums.h"
#include "model/builditem/CountMath.h"

class ConsumableData {
public:
    ConsumableData() = default;
    ConsumableData(::EnumCurrencyType type, int32_t base, int32_t add)
        : EnumCurrencyType(type), ConsumableBase(base), ConsumableAdd(add) {}

    void MulValue(int32_t mul) { ConsumableBase = CountMath::Mul(ConsumableBase, mul); }

    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    int32_t ConsumableBase = 0;
    int32_t ConsumableAdd = 0;
};

// Pairs a material list cell with its amount list cells by position. Returns why the row cannot be
// used ("" when it can): an amount list shorter than the material list, or a material named twice.
// `adds` may be null (no per-level amounts).
std::string MakeConsumables(const std::vector<EnumCurrencyType>& types, const std::vector<int>& bases,
                            const std::vector<int>* adds, std::vector<ConsumableData>& list,
                            std::map<EnumCurrencyType, ConsumableData>& dic);
