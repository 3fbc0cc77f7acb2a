/*
 * Reads map rows into a shared registry and finds them by id; GetRef has nothing to find until the
 * table is loaded.
 */
#include "model/refdata/RefMap.h"

RefCache<int32_t, RefMap> RefMap::cacheMap;

bool RefMap::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Index = GetIntOrFail("Index", 0, INT32_MAX);
    MapName = GetString("MapName");
    return !Failed();
}

RefMap* RefMap::GetRef(int32_t id) {
    RefMap* row = cacheMap.Get(id);
    // An unknown id is logged here, so callers need only test for null.
    if (!row) engine::Log::Error("error RefMap key:" + std::to_string(id));
    return row;
}
