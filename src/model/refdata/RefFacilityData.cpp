#include "model/refdata/RefFacilityData.h"

RefCache<int32_t, RefFacilityData> RefFacilityData::cacheMap;

bool RefFacilityData::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Index = GetInt("Index");
    FacilityType = GetEnum<::FacilityType>("FacilityType");
    DefUnlock = GetBool("DefUnlock");
    const auto types = GetEnumList<EnumCurrencyType>("ConsumableType");
    const auto bases = GetIntList("ConsumableBase");
    const auto adds = GetIntList("ConsumableAdd");
    if (!Failed()) {
        std::string why = MakeConsumables(types, bases, &adds, ListConsumable, DicConsumable);
        if (!why.empty()) Fail(why);
    }
    RawMaterialType_1 = GetEnum<EnumCurrencyType>("RawMaterialType_1");
    RawMaterialNum_1 = GetInt("RawMaterialNum_1");
    ProdctionType_1 = GetEnum<EnumCurrencyType>("ProdctionType_1");
    ProductNum_1 = GetInt("ProductNum_1");
    MaxLevel = GetInt("MaxLevel");
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    Content = GetString("Content");
    BuildTime = GetFloat("BuildTime");
    Prebuilding = GetEnum<BuildingType>("Prebuilding");
    PreFacility = GetEnum<::FacilityType>("PreFacility");
    if (Failed()) return false;

    ListRawMaterial = {RawMaterialData(RawMaterialType_1, RawMaterialNum_1)};
    DicRawMaterial = {{RawMaterialType_1, ListRawMaterial.front()}};
    ListProdction = {ProdctionData(ProdctionType_1, ProductNum_1)};
    DicProdction = {{ProdctionType_1, ListProdction.front()}};
    return true;
}
