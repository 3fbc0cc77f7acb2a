/*
 * Turns queries for font families and languages into an ordered chain of font files and remembers
 * the answer in a cache file between starts. LookUpSystemFonts first tries ReadCache, which
 * refuses the file once a recorded path or environment value differs. Otherwise it loads
 * fontconfig, lets BuildSystemFontList join Find's answers with the fixed fallback paths, and
 * passes the result and the paths from Inputs to WriteCache. A null FcConfig stands for "no
 * answer" in the finders. WriteCache and ReadCache share one text format, so the two have to
 * change together.
 */
#include "engine/ui/SystemFonts.h"

#include "engine/ui/FontLibraries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace engine::ui {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Owns one FcConfig. It is held through a shared_ptr because the finders are lambdas kept in a
// copyable std::function: the configuration lives until the last copy of the finder is gone.
struct Config {
    FcConfig* config = nullptr;
    ~Config() {
        if (config) FcConfigDestroy(config);
    }
};

// A face may carry several family names, so the index runs until fontconfig reports no further
// one. Whole names are compared without regard to case: "noto sans" matches "Noto Sans", "Noto
// Sans Thai" does not.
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
    // Stays 0, the first face of the file, when the pattern has no index. The path is copied into
    // the result because the caller destroys the pattern right after.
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
    // fontconfig expects both substitutions before a match: the configuration's rules first, then
    // the defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return font;
}

// Tries the families in order and takes the first whose match passes accept; a match without a
// family comes last and needs anyFamily. For "Garuda" without anyFamily, a system lacking Garuda
// gets nothing here, even if fontconfig offers another Thai face.
std::optional<FontFile> Find(FcConfig* config, const FontQuery& q) {
    auto accept = [&](const std::string* family) -> std::optional<FontFile> {
        FcPattern* font = Match(config, family, q);
        if (!font) return std::nullopt;
        std::optional<FontFile> file;
        int weight = 0;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        // The weight in the pattern is a preference, so a bold query can come back with a regular
        // face. Below demibold such a face is refused; a query without bold takes whatever weight
        // came.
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
    // Index into kGroupLanguages and into groupFound of BuildSystemFontList, so a new group means
    // enlarging both and the loop over them.
    int group;
};

const char* const kGroupLanguages[] = {"Latin, Cyrillic and Vietnamese (en, de, fr, es, ru, vi, ...)",
                                       "Thai (th)"};

// The order matters: BuildSystemFontList puts entries 0 and 1 before the CJK entry and the rest
// after it. The queries are filled by position as families, language, samples, anyFamily, bold, so
// the last DejaVu Sans entry, ending in false, true, asks for a bold face by name.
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
    if (std::string error; !LoadFontLibraries(error)) {
        // No fontconfig: every query goes unanswered (the fallback paths may still serve).
    } else if (configFile.empty()) {
        config->config = FcInitLoadConfigAndFonts();
    } else {
        config->config = FcConfigCreate();
        if (config->config &&
            (!FcConfigParseAndLoad(config->config, reinterpret_cast<const FcChar8*>(configFile.c_str()),
                                   FcTrue) ||
             !FcConfigBuildFonts(config->config))) {
            FcConfigDestroy(config->config);
            // Reset to null so that ~Config does not destroy it a second time and the finder below
            // answers nothing.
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
    // Adds what serves one need: the finder's answer, then the fallback paths that exist. The
    // first entry added is unmarked and later ones get insteadOfPrevious. With an answer at
    // /a/NotoSans.ttf and the Debian file present too, the chain gets two entries, the second
    // marked.
    auto add = [&](const Need& need) {
        bool first = true;
        std::optional<FontFile> found = find(need.query);
        if (found) {
            out.chain.push_back({found->file, found->face});
            groupFound[need.group] = true;
            first = false;
        }
        for (const char* path : need.paths) {
            if ((found && found->file == path && found->face == 0) || !there(path)) continue;
            FontSpec fontSpec{path, 0};
            fontSpec.insteadOfPrevious = !first;
            out.chain.push_back(fontSpec);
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
        // The collection holds one face per region, so the same file answers with another index: 1
        // for Korean, 3 for Traditional Chinese.
        if (!file && !notoCjk.empty()) file = FontFile{notoCjk, r.notoFace};
        if (!file) {
            lacking.push_back(&r);
            continue;
        }
        // The first region answered gives the entry its default face. kRegions starts with
        // Simplified Chinese, so Japanese becomes the default only when that one is not found.
        if (!anyCjk) {
            cjk.file = file->file;
            cjk.faceIndex = file->face;
            anyCjk = true;
        }
        for (const char* tag : r.tags) cjk.faceByLanguage.push_back({tag, file->face, file->file});
    }
    // Written after the loop because the wording hangs on anyCjk, which is settled only when the
    // last region has been tried.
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

namespace {

constexpr const char* kCacheHeader = "starwright-fonts 1";
constexpr std::streamoff kMaxCacheSize = 1 << 20;

// Nanoseconds of the last change, -1 for nothing there.
long long Stamp(const std::string& path) {
    struct stat st {};
    // The -1 is recorded like other stamps: a cache holding it stays valid while the path is
    // absent and fails once it appears. A time of 2 s and 500 ns gives 2000000500.
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// What else steers fontconfig: a change of any of these looks up afresh.
std::string Environment() {
    std::string out;
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                             "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const char* v = std::getenv(name);
        out += std::string(name) + "=" + (v ? v : "") + ";";
    }
    return out;
}

// Tabs part the fields and line ends part the records of the cache, so a string with one of them
// cannot be stored.
bool Plain(const std::string& s) { return s.find_first_of("\t\n\r") == std::string::npos; }

// Takes over the list and frees it with FcStrListDone. withParents adds the folder of each path
// too: a folder's modification time changes when a file is added or removed, which the files' own
// times would not show.
void AddStrings(FcStrList* list, std::vector<std::string>& out, bool withParents) {
    if (!list) return;
    while (FcChar8* s = FcStrListNext(list)) {
        std::string path(reinterpret_cast<const char*>(s));
        out.push_back(path);
        if (withParents) out.push_back(std::filesystem::path(path).parent_path().string());
    }
    FcStrListDone(list);
}

// The files and folders a lookup through `config` depended on.
std::vector<std::string> Inputs(FcConfig* config, const SystemFontList& list) {
    std::vector<std::string> paths;
    if (config) {
        AddStrings(FcConfigGetConfigFiles(config), paths, true);
        AddStrings(FcConfigGetConfigDirs(config), paths, false);
        AddStrings(FcConfigGetFontDirs(config), paths, false);
        AddStrings(FcConfigGetCacheDirs(config), paths, false);
    }
    // Font folders a user may create later.
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        paths.push_back(std::string(data) + "/fonts");
    else if (home && *home)
        paths.push_back(std::string(home) + "/.local/share/fonts");
    if (home && *home) paths.push_back(std::string(home) + "/.fonts");
    // The stand-ins: one appearing or going changes the answer too.
    for (const Need& need : Needs())
        for (const char* path : need.paths) paths.emplace_back(path);
    for (const char* path : kNotoCjk) paths.emplace_back(path);
    for (const FontSpec& fontSpec : list.chain) {
        paths.push_back(fontSpec.file);
        for (const LanguageFace& f : fontSpec.faceByLanguage)
            if (!f.file.empty()) paths.push_back(f.file);
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// True only for a file read up to its "end" line with each recorded input unchanged. The result is
// gathered in a local list, so out stays untouched on failure.
bool ReadCache(const std::string& file, SystemFontList& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    if (in.tellg() > kMaxCacheSize) return false;
    in.seekg(0);
    std::string line;
    if (!std::getline(in, line) || line != kCacheHeader) return false;
    if (!std::getline(in, line) || line != "env\t" + Environment()) return false;
    SystemFontList list;
    bool complete = false;
    while (std::getline(in, line)) {
        // A face line carries index, insteadOfPrevious and path; a lang line carries tag, index
        // and path; an input line carries stamp and path. c takes the rest of the line.
        std::istringstream fields(line);
        std::string kind;
        std::getline(fields, kind, '\t');
        std::string a, b, c;
        std::getline(fields, a, '\t');
        std::getline(fields, b, '\t');
        std::getline(fields, c);
        char* end = nullptr;
        if (kind == "input") {
            const long long stamp = std::strtoll(a.c_str(), &end, 10);
            // strtoll reads an empty field as 0 and leaves end at the terminator, so emptiness has
            // to be tested apart from *end.
            if (a.empty() || *end || b.empty() || Stamp(b) != stamp) return false;
        } else if (kind == "face") {
            const long index = std::strtol(a.c_str(), &end, 10);
            if (a.empty() || *end || index < 0 || index > 0xFFFF || c.empty()) return false;
            list.chain.push_back({c, static_cast<int>(index)});
            list.chain.back().insteadOfPrevious = b == "1";
        } else if (kind == "lang") {
            const long index = std::strtol(b.c_str(), &end, 10);
            // A lang line belongs to the face line before it, so one that comes first counts as
            // damage.
            if (list.chain.empty() || a.empty() || b.empty() || *end || index < 0 || index > 0xFFFF)
                return false;
            list.chain.back().faceByLanguage.push_back({a, static_cast<int>(index), c});
        } else if (kind == "missing") {
            list.missing.push_back(a);
        } else if (kind == "end") {
            // WriteCache writes this line last; a file cut short lacks it and is refused.
            complete = true;
            break;
        } else {
            return false;
        }
    }
    if (!complete) return false;
    out = std::move(list);
    return true;
}

// The text is put together in memory first, so giving up on the way leaves an existing cache as it
// was. Failures are not reported; a later start then looks up afresh.
void WriteCache(const std::string& file, const SystemFontList& list, const std::vector<std::string>& inputs) {
    std::ostringstream out;
    out << kCacheHeader << "\n"
        << "env\t" << Environment() << "\n";
    for (const std::string& path : inputs) {
        if (!Plain(path)) return;
        out << "input\t" << Stamp(path) << "\t" << path << "\n";
    }
    for (const FontSpec& fontSpec : list.chain) {
        if (!Plain(fontSpec.file)) return;
        out << "face\t" << fontSpec.faceIndex << "\t" << (fontSpec.insteadOfPrevious ? 1 : 0) << "\t"
            << fontSpec.file << "\n";
        for (const LanguageFace& f : fontSpec.faceByLanguage) {
            if (!Plain(f.language) || !Plain(f.file)) return;
            out << "lang\t" << f.language << "\t" << f.face << "\t" << f.file << "\n";
        }
    }
    // A message that does not fit the format is dropped by itself, while an unstorable path drops
    // the cache: without that path a change would go unnoticed.
    for (const std::string& m : list.missing)
        if (Plain(m)) out << "missing\t" << m << "\n";
    out << "end\n";
    std::error_code ec;
    const std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Another start may write at the same moment: each through its own file, renamed over the old one.
    const std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
    {
        // The block closes the stream before the rename, and flush brings out write errors while
        // the old file is still in place. A folder that could not be created also ends here, as
        // the open fails.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << out.str();
        if (!f.flush()) {
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace

SystemFontList LookUpSystemFonts(const std::string& cacheFile) {
    SystemFontList list;
    // A usable cache returns before fontconfig is even loaded.
    if (!cacheFile.empty() && ReadCache(cacheFile, list)) return list;
    auto config = std::make_shared<Config>();
    std::string error;
    const bool loaded = LoadFontLibraries(error);
    if (loaded) config->config = FcInitLoadConfigAndFonts();
    list = BuildSystemFontList([config](const FontQuery& q) -> std::optional<FontFile> {
        if (!config->config) return std::nullopt;
        return Find(config->config, q);
    });
    // Without fontconfig there is nothing to tell a later start's changes by: nothing is remembered.
    if (!cacheFile.empty() && loaded) WriteCache(cacheFile, list, Inputs(config->config, list));
    return list;
}

}  // namespace engine::ui
