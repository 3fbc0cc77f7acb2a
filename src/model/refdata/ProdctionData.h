#pragma once
// ProdctionData: the output of one production cycle: material and amount.

#include <cstdint>

#include "model/ModelEnums.h"

class ProdctionData {
public:
    ProdctionData() = default;
    ProdctionData(::EnumCurrencyType type, int32_t n) : EnumCurrencyType(type), num(n) {}

    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    int32_t num = 0;
};
