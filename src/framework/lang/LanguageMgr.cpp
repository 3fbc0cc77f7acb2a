/*
 * Chooses the language of the game and passes each change on to the text table, the fonts, the
 * save and the listeners. Init fills the list of offered languages, and StartLanguage then picks
 * one from the save or from the system's locales, which ParseLocale reduces to codes for
 * ParseLanguageCode. A start and a typed code both end in SetCurLang, the single place that
 * changes the current language after construction. Two constant tables drive the lookups, and the
 * offered list stays empty until Init has run, so saved numbers can be checked only after it is
 * filled.
 */
#include "framework/lang/LanguageMgr.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/window/SystemLocale.h"
#include "framework/msg/Send.h"
#include "framework/refdata/RefLanguage.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

namespace {
// One row per enumerator. Chinese and English share the column "Key", so a column does not
// identify a language, while the tag still tells the two apart for the fonts.
struct LangInfo {
    SystemLanguage lang;
    const char* name;
    const char* column;
    const char* tag;  // what the text engine is told, so that it draws the language's own glyph forms
};
constexpr LangInfo kLanguages[] = {
    {SystemLanguage::Chinese, "Chinese", "Key", "zh-Hans"},
    {SystemLanguage::English, "English", "Key", "en"},
    {SystemLanguage::French, "French", "FR", "fr"},
    {SystemLanguage::German, "German", "DE", "de"},
    {SystemLanguage::Indonesian, "Indonesian", "ID", "id"},
    {SystemLanguage::Italian, "Italian", "IT", "it"},
    {SystemLanguage::Japanese, "Japanese", "JA", "ja"},
    {SystemLanguage::Korean, "Korean", "KO", "ko"},
    {SystemLanguage::Portuguese, "Portuguese", "PT", "pt"},
    {SystemLanguage::Russian, "Russian", "RU", "ru"},
    {SystemLanguage::Spanish, "Spanish", "ES", "es"},
    {SystemLanguage::Thai, "Thai", "TH", "th"},
    {SystemLanguage::Turkish, "Turkish", "TR", "tr"},
    {SystemLanguage::Vietnamese, "Vietnamese", "VI", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "CN", "zh-Hans"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "ZH_TW", "zh-Hant"},
};

// Short codes as people type them; compared after lower-casing and '_' → '-'.
struct CodeInfo {
    const char* code;
    SystemLanguage lang;
};
// Searched before kLanguages, so "chinese" gives ChineseSimplified here and never reaches the
// plain Chinese row, which is not in the offered list.
constexpr CodeInfo kCodes[] = {
    {"en", SystemLanguage::English},
    {"chinese", SystemLanguage::ChineseSimplified},
    {"zh", SystemLanguage::ChineseSimplified},
    {"cn", SystemLanguage::ChineseSimplified},
    {"zh-cn", SystemLanguage::ChineseSimplified},
    {"zh-hans", SystemLanguage::ChineseSimplified},
    {"zh-tw", SystemLanguage::ChineseTraditional},
    {"zh-hk", SystemLanguage::ChineseTraditional},
    {"zh-mo", SystemLanguage::ChineseTraditional},
    {"zh-hant", SystemLanguage::ChineseTraditional},
    {"de", SystemLanguage::German},
    {"es", SystemLanguage::Spanish},
    {"fr", SystemLanguage::French},
    {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},
    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},
    {"vi", SystemLanguage::Vietnamese},
};

// Lets codes be compared whatever their case or separator: "zh_TW" becomes "zh-tw". The cast to
// unsigned char is needed because std::tolower is undefined for negative values, which bytes of
// non-ASCII text can be.
std::string Normalized(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '_') c = '-';
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}
}  // namespace

const char* SystemLanguageName(SystemLanguage lang) {
    for (const LangInfo& info : kLanguages)
        if (info.lang == lang) return info.name;
    return "Unknown";
}

// Selects the English column so that texts can be looked up before Init. Nothing is saved or sent
// at this point.
LanguageMgr::LanguageMgr() { RefLanguage::SetCurrentColumn(ColumnOf(curLang)); }

void LanguageMgr::Init() {
    // Assigned as a whole, so a second Init does not duplicate entries. Plain Chinese is left out,
    // which is why Offered and GetLanguageDesc map it to ChineseSimplified.
    languageDic_ = {
        {SystemLanguage::English, "English"},
        {SystemLanguage::ChineseSimplified, "简体中文"},
        {SystemLanguage::ChineseTraditional, "繁體中文"},
        {SystemLanguage::German, "Deutsch"},
        {SystemLanguage::Spanish, "Español"},
        {SystemLanguage::French, "français"},
        {SystemLanguage::Indonesian, "Bahasa Indonesia"},
        {SystemLanguage::Italian, "Italiano"},
        {SystemLanguage::Japanese, "日本語"},
        {SystemLanguage::Korean, "한국어"},
        {SystemLanguage::Portuguese, "português"},
        {SystemLanguage::Russian, "русский"},
        {SystemLanguage::Thai, "ไทย"},
        {SystemLanguage::Turkish, "Türkçe"},
        {SystemLanguage::Vietnamese, "Tiếng Việt"},
    };
    // This also saves the choice, so a language taken from the system on a first start counts as
    // the saved one from the next start on.
    SetCurLang(StartLanguage());
}

// Checks the number against the list instead of casting it, so a damaged save cannot yield an
// enumerator that does not exist. A saved 6 becomes ChineseSimplified (40).
std::optional<SystemLanguage> LanguageMgr::Offered(int number) const {
    if (number == static_cast<int>(SystemLanguage::Chinese)) return SystemLanguage::ChineseSimplified;
    for (const auto& [lang, name] : languageDic_)
        if (static_cast<int>(lang) == number) return lang;
    return std::nullopt;
}

SystemLanguage LanguageMgr::StartLanguage() const {
    // Stands for "nothing saved". It matches no enumerator, and unlike 0 it keeps a missing entry
    // apart from a saved but invalid one, which is logged.
    constexpr int kNone = std::numeric_limits<int>::min();
    const int saved = LocalSave::GetInt(SaveKeys::LanguageMgr::CurLanguage, kNone);
    if (saved != kNone) {
        if (std::optional<SystemLanguage> lang = Offered(saved)) return *lang;
        engine::Log::Error("LanguageMgr: the saved language " + std::to_string(saved) +
                           " is not one the game offers; choosing again");
    }
    return FirstStartLanguage(engine::SystemLocale::Preferred());
}

// Tries the whole locale first, then the part before the region: "pt_BR.UTF-8" is cut to "pt_BR",
// which no table holds, and then "pt" gives Portuguese.
std::optional<SystemLanguage> LanguageMgr::ParseLocale(std::string_view locale) {
    // "pt_BR.UTF-8@euro": the encoding and modifier say nothing about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so a string such as ".UTF-8" is empty here and gives none.
    if (locale.empty() || locale.size() > 32) return std::nullopt;
    for (char c : locale)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return std::nullopt;
    // The region decides between the two Chinese forms; elsewhere the language alone does.
    if (std::optional<SystemLanguage> lang = ParseLanguageCode(locale)) return lang;
    // Catches a script followed by a region, such as "zh-Hant-HK". Without it the fallback below
    // would shorten that to "zh" and answer Simplified.
    if (Normalized(locale).starts_with("zh-hant")) return SystemLanguage::ChineseTraditional;
    const size_t cut = locale.find_first_of("_-");
    if (cut == std::string_view::npos || cut == 0) return std::nullopt;
    return ParseLanguageCode(locale.substr(0, cut));
}

// The order of the list is the order of preference, and a locale the game lacks is passed over:
// "nl_NL", "de_DE" gives German.
SystemLanguage LanguageMgr::FirstStartLanguage(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales)
        if (std::optional<SystemLanguage> lang = ParseLocale(locale)) return *lang;
    if (!locales.empty()) {
        // Shown as written, but short and printable: the strings come from outside.
        std::string shown;
        for (const std::string& locale : locales) {
            // Checked before each entry, so the text can pass 80 by one more separator and 24
            // characters, 106 at most.
            if (shown.size() > 80) break;
            if (!shown.empty()) shown += ", ";
            for (char c : locale.substr(0, 24))
                shown.push_back(std::isprint(static_cast<unsigned char>(c)) ? c : '?');
        }
        engine::Log::Info("LanguageMgr: the game has none of the system's languages (" + shown +
                          "); Simplified Chinese");
    }
    return SystemLanguage::ChineseSimplified;
}

// Does not compare with the current language, so setting the same one again still saves and
// notifies.
void LanguageMgr::SetCurLang(SystemLanguage lang) {
    curLang = lang;
    RefLanguage::SetCurrentColumn(ColumnOf(lang));
    engine::ui::FontLibrary::SetLanguage(LanguageTag(lang));
    LocalSave::SetInt(SaveKeys::LanguageMgr::CurLanguage, static_cast<int>(lang));
    // Sent last, so that listeners translating their texts in response already find the new column
    // and font language in place.
    Send::SendMsg(SendType::LangChange);
}

// Remembers the English entry while searching, so one pass serves both the match and the fallback.
// The literal is used only while the list is empty, before Init.
std::string LanguageMgr::GetLanguageDesc(SystemLanguage lang) const {
    if (lang == SystemLanguage::Chinese) lang = SystemLanguage::ChineseSimplified;
    const std::string* english = nullptr;
    for (const auto& [l, name] : languageDic_) {
        if (l == lang) return name;
        if (l == SystemLanguage::English) english = &name;
    }
    return english ? *english : "English";
}

std::string_view LanguageMgr::LanguageTag(SystemLanguage lang) {
    for (const LangInfo& info : kLanguages)
        if (info.lang == lang) return info.tag;
    return "en";
}

std::string_view LanguageMgr::ColumnOf(SystemLanguage lang) {
    for (const LangInfo& info : kLanguages)
        if (info.lang == lang) return info.column;
    return "Key";
}

// Matches whole codes only: "de-AT" gives none here, since dropping the region is left to
// ParseLocale.
std::optional<SystemLanguage> LanguageMgr::ParseLanguageCode(std::string_view code) {
    std::string key = Normalized(code);
    if (key.empty()) return std::nullopt;
    for (const CodeInfo& c : kCodes)
        if (key == c.code) return c.lang;
    for (const LangInfo& info : kLanguages) {
        if (key == Normalized(info.name)) return info.lang;
        // "Key" is skipped because it is shared; otherwise the word "key" would be read as the
        // first row, Chinese.
        if (std::string_view(info.column) != "Key" && Normalized(info.column) == key) return info.lang;
    }
    return std::nullopt;
}

// An unknown code leaves the current language and the save untouched. A known one is saved like
// any other choice, so it also applies to later starts.
bool LanguageMgr::SetLanguageByCode(std::string_view code) {
    std::optional<SystemLanguage> lang = ParseLanguageCode(code);
    if (!lang) {
        engine::Log::Error("Unknown language code: " + std::string(code));
        return false;
    }
    SetCurLang(*lang);
    return true;
}
