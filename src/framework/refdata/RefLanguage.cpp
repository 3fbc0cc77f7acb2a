#include "framework/refdata/RefLanguage.h"

RefCache<std::string, RefLanguage> RefLanguage::cacheMap;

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
