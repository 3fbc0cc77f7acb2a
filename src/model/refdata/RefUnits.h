#pragma once
// RefUnits: the suffix of one power of a thousand, for number abbreviations. No table fills it; the
// registry stays empty unless code adds rows.

#include <cstdint>
#include <string>

#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"

class RefUnits : public RefBase {
public:
    static constexpr const char* kClassName = "RefUnits";
    RefUnits() : RefBase(kClassName) {}

    std::string GetFirstKeyName() const override { return "Index"; }
    bool LoadByLine(const RowMap& _value, int _line) override;

    // The row, or null with an error logged.
    static RefUnits* GetRef(int32_t id);

    std::string Part;

    static RefCache<int32_t, RefUnits> cacheMap;
};
