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

    // The text of `_key` in the current language: the key itself when the table has no row for it or the
    // row's cell is empty, "" for an empty key; a backslash followed by "n" becomes a line break.
    static std::string GetValue(const std::string& _key, bool isFormat = false);
    // The column GetValue reads ("Key" for English); the language manager sets it on every change.
    static void SetCurrentColumn(std::string_view column);
    static const std::string& CurrentColumn();

    static RefCache<std::string, RefLanguage> cacheMap;
};
