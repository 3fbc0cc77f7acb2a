#pragma once
// RawMaterialData: the input of one production cycle: material and amount.

#include <cstdint>

#include "model/ModelEnums.h"

class RawMaterialData {
public:
    RawMaterialData() = default;
    RawMaterialData(::EnumCurrencyType type, int32_t n) : EnumCurrencyType(type), num(n) {}

    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    int32_t num = 0;
};
