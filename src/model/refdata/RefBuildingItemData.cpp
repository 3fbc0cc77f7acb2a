/*
 * Fills one building part from one table row. The base class reads the row first, then the columns
 * go one by one through its typed getters, which share one failure state. The two material columns
 * are joined by MakeConsumables into both the list and the map. Reading goes on after a bad
 * column, and the verdict falls only at the end.
 */
#include "model/refdata/RefBuildingItemData.h"

#include "model/refdata/RefLimits.h"

RefCache<int32_t, RefBuildingItemData> RefBuildingItemData::cacheMap;

bool RefBuildingItemData::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Index = GetIntOrFail("Index", 0, INT32_MAX);
    BuildingUnlockedItem = GetEnum<::BuildingUnlockedItem>("BuildingUnlockedItem");
    WorldID = GetIntOrFail("WorldID", 1, INT32_MAX);
    BuildCount = GetInt("BuildCount", 1, RefLimits::kMaxBuildCount);
    BuildingType = GetEnum<::BuildingType>("BuildingType");
    BuildSegmType = GetEnum<::BuildSegmType>("BuildSegmType");
    BuildViewCompType = GetEnum<::BuildViewCompType>("BuildViewCompType");
    IsInfrastructure = GetBool("IsInfrastructure");
    const auto types = GetEnumList<EnumCurrencyType>("ConsumableType");
    const auto bases = GetIntList("ConsumableBase", 0, RefLimits::kMaxAmount);
    if (!Failed() && bases.size() > types.size())
        Report("ConsumableBase has more items (" + std::to_string(bases.size()) + ") than ConsumableType (" +
               std::to_string(types.size()) + "); the extra amounts are not read");
    if (!Failed()) {
        // No growth list here: a part's amounts are per build step, with no level to grow by.
        std::string why = MakeConsumables(types, bases, nullptr, ListConsumable, DicConsumable);
        if (!why.empty()) Fail(why);
    }
    BuildTime = GetFloat("BuildTime", 0.0f, RefLimits::kMaxBuildTime);
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    return !Failed();
}
