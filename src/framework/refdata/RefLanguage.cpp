/*
 * Loads language rows and turns a key into display text. A lookup finds the row in cacheMap, picks
 * the cell named by one shared current column, and unescapes line breaks. Switching language only
 * changes that column name, so loaded rows stay as they are and the next lookup already uses the
 * new language.
 */
#include "framework/refdata/RefLanguage.h"

RefCache<std::string, RefLanguage> RefLanguage::cacheMap;

namespace {
// Held in a function-local static, so the name exists on first use and the reset hook is
// registered just once.
std::string& CurColumn() {
    static std::string column = [] {
        // A torn-down game starts again in English.
        SingletonRegistry::AddResetHook([] { CurColumn() = "Key"; });
        return std::string("Key");
    }();
    return column;
}
}  // namespace

void RefLanguage::SetCurrentColumn(std::string_view column) {
    std::string& cur = CurColumn();
    cur = column;
}

const std::string& RefLanguage::CurrentColumn() { return CurColumn(); }

std::string RefLanguage::GetValue(const std::string& _key, bool /*isFormat*/) {
    if (_key.empty()) return "";
    const RefLanguage* row = cacheMap.Get(_key);
    if (!row) return _key;
    const std::string* cell = row->Column(CurColumn());
    // A column name that matches no language falls back to the key cell, so a wrong name shows
    // English rather than nothing.
    if (!cell) cell = &row->Key;
    std::string text;
    text.reserve(cell->size());
    for (size_t i = 0; i < cell->size(); ++i) {
        // A cell holding the four characters A, backslash, n, B comes out as three: A, line break,
        // B. The bound check keeps a backslash at the very end as it is.
        if ((*cell)[i] == '\\' && i + 1 < cell->size() && (*cell)[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back((*cell)[i]);
        }
    }
    return text.empty() ? _key : text;
}

bool RefLanguage::LoadByLine(const RowMap& _value, int _line) {
    if (!RefBase::LoadByLine(_value, _line)) return false;
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
    return true;
}

const std::string* RefLanguage::Column(std::string_view column) const {
    if (column == "Key") return &Key;
    if (column == "CN") return &CN;
    if (column == "DE") return &DE;
    if (column == "ES") return &ES;
    if (column == "FR") return &FR;
    if (column == "ID") return &ID;
    if (column == "IT") return &IT;
    if (column == "JA") return &JA;
    if (column == "KO") return &KO;
    if (column == "PT") return &PT;
    if (column == "RU") return &RU;
    if (column == "TH") return &TH;
    if (column == "TR") return &TR;
    if (column == "VI") return &VI;
    if (column == "ZH_TW") return &ZH_TW;
    return nullptr;
}
