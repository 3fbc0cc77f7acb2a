#include "engine/ui/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <filesystem>
#include <memory>

namespace engine::ui {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Config {
    FcConfig* config = nullptr;
    ~Config() {
        if (config) FcConfigDestroy(config);
    }
};

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) return true;
    return false;
}

bool Covers(FcPattern* font, const std::u32string& samples) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (char32_t c : samples)
        if (!FcCharSetHasChar(chars, c)) return false;
    return true;
}

std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

// fontconfig's best face for a family (or none) and a language; it always answers with something, so the
// caller checks what came back.
FcPattern* Match(FcConfig* config, const std::string* family, const FontQuery& q) {
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family->c_str()));
    if (!q.language.empty()) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(q.language.c_str()));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, q.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return font;
}

std::optional<FontFile> Find(FcConfig* config, const FontQuery& q) {
    auto accept = [&](const std::string* family) -> std::optional<FontFile> {
        FcPattern* font = Match(config, family, q);
        if (!font) return std::nullopt;
        std::optional<FontFile> file;
        int weight = 0;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        const bool weightOk = !q.bold || weight >= FC_WEIGHT_DEMIBOLD;
        if ((family ? HasFamily(font, *family) : true) && Covers(font, q.samples) && weightOk)
            file = FileOf(font);
        FcPatternDestroy(font);
        return file;
    };
    for (const std::string& family : q.families)
        if (auto file = accept(&family)) return file;
    if (q.anyFamily) return accept(nullptr);
    return std::nullopt;
}

struct Region {
    const char* family;    // Noto Sans CJK's name for the region's face
    const char* language;  // fontconfig's language for it
    int notoFace;          // its index in the Noto CJK collection
    std::vector<const char*> tags;
    const char* name;
};

// Han characters take each region's own forms; Simplified Chinese serves a text of no language.
const Region kRegions[] = {
    {"Noto Sans CJK SC", "zh-cn", 2, {"zh", "zh-hans", "zh-cn", "zh-sg"}, "Simplified Chinese"},
    {"Noto Sans CJK JP", "ja", 0, {"ja"}, "Japanese"},
    {"Noto Sans CJK KR", "ko", 1, {"ko"}, "Korean"},
    {"Noto Sans CJK TC", "zh-tw", 3, {"zh-hant", "zh-tw"}, "Traditional Chinese"},
    {"Noto Sans CJK HK", "zh-hk", 4, {"zh-hk", "zh-mo", "zh-hant-hk", "zh-hant-mo"}, "Hong Kong Chinese"},
};

const char* const kNotoCjk[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"};

// Faces apart from CJK, in the order texts look through them. Each is found by fontconfig, else by its
// Debian path; a group names the languages left without glyphs when none of its faces is there.
struct Need {
    FontQuery query;
    std::vector<const char*> paths;
    int group;
};

const char* const kGroupLanguages[] = {"Latin, Cyrillic and Vietnamese (en, de, fr, es, ru, vi, ...)",
                                       "Thai (th)"};

std::vector<Need> Needs() {
    // Latin with the Cyrillic and Vietnamese letters the tables use.
    const std::u32string latin = U"Aé\u0416\u1EA1";
    return {
        {{{"Noto Sans"}, "en", latin, true}, {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}, 0},
        {{{"DejaVu Sans"}, "en", U"A"}, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, 0},
        {{{"Noto Sans Thai"}, "th", U"\u0E01", true},
         {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"},
         1},
        {{{"Garuda"}, "th", U"\u0E01"}, {"/usr/share/fonts/truetype/tlwg/Garuda.ttf"}, 1},
        {{{"Loma"}, "th", U"\u0E01"}, {"/usr/share/fonts/truetype/tlwg/Loma.ttf"}, 1},
        {{{"DejaVu Sans"}, "en", U"A", false, true},
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
         0},
    };
}

}  // namespace

FontFinder FontconfigFinder(const std::string& configFile) {
    auto config = std::make_shared<Config>();
    if (configFile.empty()) {
        config->config = FcInitLoadConfigAndFonts();
    } else {
        config->config = FcConfigCreate();
        if (config->config &&
            (!FcConfigParseAndLoad(config->config, reinterpret_cast<const FcChar8*>(configFile.c_str()),
                                   FcTrue) ||
             !FcConfigBuildFonts(config->config))) {
            FcConfigDestroy(config->config);
            config->config = nullptr;
        }
    }
    return [config](const FontQuery& q) -> std::optional<FontFile> {
        if (!config->config) return std::nullopt;
        return Find(config->config, q);
    };
}

SystemFontList BuildSystemFontList(const FontFinder& find,
                                   const std::function<bool(const std::string&)>& exists) {
    auto there = [&](const std::string& path) {
        if (exists) return exists(path);
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    SystemFontList out;
    bool groupFound[2] = {false, false};
    auto add = [&](const Need& need) {
        bool first = true;
        if (auto file = find(need.query)) {
            out.chain.push_back({file->file, file->face});
            groupFound[need.group] = true;
            first = false;
        }
        for (const char* path : need.paths) {
            if (!there(path)) continue;
            FontSpec spec{path, 0};
            spec.insteadOfPrevious = !first;
            out.chain.push_back(spec);
            groupFound[need.group] = true;
            first = false;
        }
    };
    const std::vector<Need> needs = Needs();
    add(needs[0]);
    add(needs[1]);

    // CJK: one entry whose face (and file) follows the language tag.
    std::string notoCjk;
    for (const char* path : kNotoCjk)
        if (notoCjk.empty() && there(path)) notoCjk = path;
    FontSpec cjk;
    bool anyCjk = false;
    std::vector<const Region*> lacking;
    for (const Region& r : kRegions) {
        FontQuery q{{r.family}, r.language, U"\u76F4\u4E00", true};
        std::optional<FontFile> file = find(q);
        if (!file && !notoCjk.empty()) file = FontFile{notoCjk, r.notoFace};
        if (!file) {
            lacking.push_back(&r);
            continue;
        }
        if (!anyCjk) {
            cjk.file = file->file;
            cjk.faceIndex = file->face;
            anyCjk = true;
        }
        for (const char* tag : r.tags) cjk.faceByLanguage.push_back({tag, file->face, file->file});
    }
    for (const Region* r : lacking)
        out.missing.push_back(std::string("no font for ") + r->name + " (" + r->language + ")" +
                              (anyCjk ? ": its texts take another region's Han forms"
                                      : ": its texts draw without glyphs; install fonts-noto-cjk"));
    if (anyCjk) out.chain.push_back(cjk);

    for (size_t i = 2; i < needs.size(); ++i) add(needs[i]);
    for (int g = 0; g < 2; ++g)
        if (!groupFound[g])
            out.missing.push_back(std::string("no font for ") + kGroupLanguages[g] +
                                  ": its texts draw without glyphs; install fonts-noto-core");
    return out;
}

}  // namespace engine::ui
