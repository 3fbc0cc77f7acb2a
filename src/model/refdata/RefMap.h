#pragma once
// RefMap: one row of the map table: a map ("factory") and the world scene object that shows it. The
// number of rows is the cycle length of worlds.

#include <cstdint>
#include <string>

#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"

class RefMap : public RefBase {
public:
    static constexpr const char* kClassName = "RefMap";
    RefMap() : RefBase(kClassName) {}

    std::string GetFirstKeyName() const override { return "Index"; }
    bool LoadByLine(const RowMap& _value, int _line) override;

    // The row, or null with an error logged.
    static RefMap* GetRef(int32_t id);

    int32_t Index = 0;
    std::string MapName;

    static RefCache<int32_t, RefMap> cacheMap;
};
