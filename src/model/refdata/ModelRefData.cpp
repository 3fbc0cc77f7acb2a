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
