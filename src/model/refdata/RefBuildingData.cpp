/*
 * Fills a building row from its named columns and accepts or refuses it as a whole at the end.
 */
#include "model/refdata/RefBuildingData.h"

#include "model/refdata/RefLimits.h"

RefCache<int32_t, RefBuildingData> RefBuildingData::cacheMap;

bool RefBuildingData::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    // The two ids use the failing getter, because an id clamped into range would name a different
    // building or map.
    Index = GetIntOrFail("Index", 0, INT32_MAX);
    BuildingType = GetEnum<::BuildingType>("BuildingType");
    WorldID = GetIntOrFail("WorldID", 1, INT32_MAX);
    Prebuilding = GetEnum<FacilityType>("PreFacility");
    Name = GetString("Name");
    BuildingGrade = GetInt("BuildingGrade", 0, RefLimits::kMaxGrade);
    return !Failed();
}
