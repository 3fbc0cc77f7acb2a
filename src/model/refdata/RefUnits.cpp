/*
 * Reads rows that hold a single text and finds them by their integer key.
 */
#include "model/refdata/RefUnits.h"

RefCache<int32_t, RefUnits> RefUnits::cacheMap;

bool RefUnits::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    // Index is not copied into a field of this class; the id serves as the key in cacheMap.
    Part = GetString("Part");
    return !Failed();
}

RefUnits* RefUnits::GetRef(int32_t id) {
    RefUnits* row = cacheMap.Get(id);
    if (!row) engine::Log::Error("error RefUnits key:" + std::to_string(id));
    return row;
}
