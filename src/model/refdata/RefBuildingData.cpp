#include "model/refdata/RefBuildingData.h"

RefCache<int32_t, RefBuildingData> RefBuildingData::cacheMap;

bool RefBuildingData::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Index = GetInt("Index");
    BuildingType = GetEnum<::BuildingType>("BuildingType");
    WorldID = GetInt("WorldID");
    Prebuilding = GetEnum<FacilityType>("PreFacility");
    Name = GetString("Name");
    BuildingGrade = GetInt("BuildingGrade");
    return !Failed();
}
