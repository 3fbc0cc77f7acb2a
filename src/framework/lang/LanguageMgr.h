#pragma once
// LanguageMgr: the language texts are shown in and the native names of the languages the game offers.
// A start takes the language the player chose last (saved under "CurLanguage"); a first start takes the
// system's preferred language when the game has it, else Simplified Chinese. The language window (or
// --lang) changes it. The text engine is told the language's tag, so that Han characters take that
// language's forms.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/base/Singleton.h"

// The platform's system-language numbers (only the ones the game uses).
enum class SystemLanguage : int32_t {
    Chinese = 6,
    English = 10,
    French = 14,
    German = 15,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
    Thai = 36,
    Turkish = 37,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
};

const char* SystemLanguageName(SystemLanguage lang);

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    // Fills the display names, then switches to the start language (StartLanguage).
    void Init();
    // The saved language when the game offers it (a saved number it lacks is logged), else the first
    // start's choice from the system's languages.
    SystemLanguage StartLanguage() const;
    // The first of `locales` ("de_DE.UTF-8", "zh_TW", "pt") the game has; Simplified Chinese when none is
    // (logged once, unless the list is empty).
    static SystemLanguage FirstStartLanguage(const std::vector<std::string>& locales);
    // The language of one locale string; none for one the game lacks or that is not a locale at all.
    static std::optional<SystemLanguage> ParseLocale(std::string_view locale);

    SystemLanguage CurLang() const { return curLang; }
    // Stores the language, saves it under "CurLanguage" and sends LangChange.
    void SetCurLang(SystemLanguage lang);

    // The native name; Chinese counts as Simplified Chinese, an unknown language gets the English name.
    std::string GetLanguageDesc(SystemLanguage lang) const;

    // The language table column of a language ("Key" for English and every language without a column).
    static std::string_view ColumnOf(SystemLanguage lang);
    // The BCP 47 tag of a language ("ja", "zh-Hant"); "en" for one the game does not know.
    static std::string_view LanguageTag(SystemLanguage lang);
    // A language from a code as players and testers write it: "en", "zh-CN", "zh_TW", "de", … (the table's
    // column names and the enumeration names work too, any letter case). None for anything else.
    static std::optional<SystemLanguage> ParseLanguageCode(std::string_view code);
    // The --lang flag: switches to the language of `code` (after Init); false, logged, when unknown.
    bool SetLanguageByCode(std::string_view code);

    // In the order Init adds them.
    const std::vector<std::pair<SystemLanguage, std::string>>& languageDic() const { return languageDic_; }

private:
    friend class Singleton<LanguageMgr>;
    LanguageMgr();
    // The offered language of a saved number (Chinese counts as Simplified Chinese).
    std::optional<SystemLanguage> Offered(int number) const;

    SystemLanguage curLang = SystemLanguage::English;
    std::vector<std::pair<SystemLanguage, std::string>> languageDic_;
};
