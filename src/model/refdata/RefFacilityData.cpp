/*
 * Fills one facility from one table row. The single columns are read first, with the cost columns
 * joined by MakeConsumables. Only when nothing has failed are the input and output of the
 * production cycle copied into their lists and maps, so a failed row leaves those at their
 * defaults.
 */
#include "model/refdata/RefFacilityData.h"

#include "model/refdata/RefLimits.h"

RefCache<int32_t, RefFacilityData> RefFacilityData::cacheMap;

bool RefFacilityData::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Index = GetIntOrFail("Index", 0, INT32_MAX);
    FacilityType = GetEnum<::FacilityType>("FacilityType");
    DefUnlock = GetBool("DefUnlock");
    const auto types = GetEnumList<EnumCurrencyType>("ConsumableType");
    const auto bases = GetIntList("ConsumableBase", 0, RefLimits::kMaxAmount);
    const auto adds = GetIntList("ConsumableAdd", 0, RefLimits::kMaxAmount);
    // Amounts pair with types by position: with 2 types and 3 amounts, the third has no material.
    // Fewer amounts than types are not reported here.
    if (!Failed() && bases.size() > types.size())
        Report("ConsumableBase has more items (" + std::to_string(bases.size()) + ") than ConsumableType (" +
               std::to_string(types.size()) + "); the extra amounts are not read");
    if (!Failed()) {
        std::string why = MakeConsumables(types, bases, &adds, ListConsumable, DicConsumable);
        if (!why.empty()) Fail(why);
    }
    RawMaterialType_1 = GetEnum<EnumCurrencyType>("RawMaterialType_1");
    RawMaterialNum_1 = GetInt("RawMaterialNum_1", 0, RefLimits::kMaxCycleAmount);
    ProdctionType_1 = GetEnum<EnumCurrencyType>("ProdctionType_1");
    ProductNum_1 = GetInt("ProductNum_1", 0, RefLimits::kMaxCycleAmount);
    MaxLevel = GetInt("MaxLevel", 0, RefLimits::kMaxLevel);
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    Content = GetString("Content");
    BuildTime = GetFloat("BuildTime", 0.0f, RefLimits::kMaxBuildTime);
    Prebuilding = GetEnum<BuildingType>("Prebuilding");
    PreFacility = GetEnum<::FacilityType>("PreFacility");
    if (Failed()) return false;

    // Each list and map gets exactly one entry, even when the type is None, so readers must expect
    // a None entry.
    ListRawMaterial = {RawMaterialData(RawMaterialType_1, RawMaterialNum_1)};
    DicRawMaterial = {{RawMaterialType_1, ListRawMaterial.front()}};
    ListProdction = {ProdctionData(ProdctionType_1, ProductNum_1)};
    DicProdction = {{ProdctionType_1, ListProdction.front()}};
    return true;
}
