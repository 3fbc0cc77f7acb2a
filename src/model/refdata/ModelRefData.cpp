/*
 * Registers a loader for each of the four model tables and checks whether the loaded rows are
 * enough to play with. The loaders fill the static cacheMap of each row class and the check reads
 * those same maps, so its answer means something only once loading has run.
 */
#include "model/refdata/ModelRefData.h"

#include "framework/refdata/RefDataMgr.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "model/refdata/RefMap.h"

void RegisterModelTables() {
    RefDataMgr& mgr = RefDataMgr::Instance();
    mgr.AddTable("facilitydata", [] {
        RefDataMgr::Instance().LoadGeneric<int32_t, RefFacilityData>(RefFacilityData::cacheMap);
    });
    mgr.AddTable("buildingitemdata", [] {
        RefDataMgr::Instance().LoadGeneric<int32_t, RefBuildingItemData>(RefBuildingItemData::cacheMap);
    });
    mgr.AddTable("buildingdata", [] {
        RefDataMgr::Instance().LoadGeneric<int32_t, RefBuildingData>(RefBuildingData::cacheMap);
    });
    mgr.AddTable("map", [] { RefDataMgr::Instance().LoadGeneric<int32_t, RefMap>(RefMap::cacheMap); });
}

std::string UnplayableTables() {
    if (RefMap::cacheMap.empty()) return "refdata/map has no maps";
    if (RefFacilityData::cacheMap.empty()) return "refdata/facilitydata has no facilities";
    // The first gap found ends the check, so one message comes back even if several maps lack
    // rows. Facility rows carry no WorldID and are therefore not checked per map.
    for (const auto& [id, map] : RefMap::cacheMap) {
        bool buildings = false, parts = false;
        // A row's WorldID is matched against the map's key, so it names a map and not the growing
        // world number. With maps 1 and 2 and building rows for 1 alone, map 2 is reported.
        for (const auto& [index, row] : RefBuildingData::cacheMap) buildings |= row->WorldID == id;
        for (const auto& [index, row] : RefBuildingItemData::cacheMap) parts |= row->WorldID == id;
        if (!buildings) return "refdata/buildingdata has no buildings for map " + std::to_string(id);
        if (!parts) return "refdata/buildingitemdata has no parts for map " + std::to_string(id);
    }
    return {};
}
