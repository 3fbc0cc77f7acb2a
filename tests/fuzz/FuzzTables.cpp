// The table loader and the model's rows on any text: the first byte picks the table, the rest is its
// file. Then the reference check and the playable check run over what loaded.

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "framework/refdata/D2TableMgr.h"
#include "framework/refdata/RefLanguage.h"
#include "model/refdata/ModelRefData.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "model/refdata/RefMap.h"

namespace {
template <class K, class V>
void LoadInto(RefCache<K, V>& cache, const char* name, const std::string& text) {
    ParsedTable table = D2TableMgr::LoadTableByText(name, std::string("refdata/") + name, text, 2, 3);
    D2TableMgr::LoadByTable<K, V>(cache, table);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::EnableConsole(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: LoadInto<int32_t, RefFacilityData>(RefFacilityData::cacheMap, "facilitydata", text); break;
        case 1:
            LoadInto<int32_t, RefBuildingItemData>(RefBuildingItemData::cacheMap, "buildingitemdata", text);
            break;
        case 2: LoadInto<int32_t, RefBuildingData>(RefBuildingData::cacheMap, "buildingdata", text); break;
        case 3: LoadInto<int32_t, RefMap>(RefMap::cacheMap, "map", text); break;
        default: LoadInto<std::string, RefLanguage>(RefLanguage::cacheMap, "language", text); break;
    }
    (void)CheckTableReferences();
    (void)UnplayableTables();
    // The next input starts from empty tables (cheaper than tearing every singleton down).
    RefFacilityData::cacheMap.clear();
    RefBuildingItemData::cacheMap.clear();
    RefBuildingData::cacheMap.clear();
    RefMap::cacheMap.clear();
    RefLanguage::cacheMap.clear();
    return 0;
}
