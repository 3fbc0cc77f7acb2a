#pragma once
// RefLanguage: one row of the language table: the key (which is also the English text) and its
// translation in each of the fourteen other languages.

#include <array>
#include <string>
#include <string_view>

#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"

class RefLanguage : public RefBase {
public:
    static constexpr const char* kClassName = "RefLanguage";
    // The translation columns, in table order after "Key".
    static constexpr std::array<std::string_view, 14> kColumns = {
        "CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT", "RU", "TH", "TR", "VI", "ZH_TW"};

    RefLanguage() : RefBase(kClassName) {}

    std::string GetFirstKeyName() const override { return "Key"; }
    bool LoadByLine(const RowMap& _value, int _line) override;

    // The cell of a column ("Key", "CN" … "ZH_TW"); null for any other name.
    const std::string* Column(std::string_view column) const;

    std::string Key, CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;

    static RefCache<std::string, RefLanguage> cacheMap;
};
