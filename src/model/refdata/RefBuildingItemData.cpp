#include "model/refdata/RefBuildingItemData.h"

RefCache<int32_t, RefBuildingItemData> RefBuildingItemData::cacheMap;

bool RefBuildingItemData::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Index = GetInt("Index");
    BuildingUnlockedItem = GetEnum<::BuildingUnlockedItem>("BuildingUnlockedItem");
    WorldID = GetInt("WorldID");
    BuildCount = GetInt("BuildCount");
    BuildingType = GetEnum<::BuildingType>("BuildingType");
    BuildSegmType = GetEnum<::BuildSegmType>("BuildSegmType");
    BuildViewCompType = GetEnum<::BuildViewCompType>("BuildViewCompType");
    IsInfrastructure = GetBool("IsInfrastructure");
    const auto types = GetEnumList<EnumCurrencyType>("ConsumableType");
    const auto bases = GetIntList("ConsumableBase");
    if (!Failed()) {
        std::string why = MakeConsumables(types, bases, nullptr, ListConsumable, DicConsumable);
        if (!why.empty()) Fail(why);
    }
    BuildTime = GetFloat("BuildTime");
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    return !Failed();
}
