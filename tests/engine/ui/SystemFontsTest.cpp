/*
 * Checks how the chain of system fonts is put together, loaded and remembered between starts.
 * BuildSystemFontList is given a finder and a test for fixed paths, so a test can switch off
 * either source or invent its answers. Where the drawn face matters, the chain goes on to
 * FontLibrary, which is shared by the whole process and so is reset afterwards. The last test runs
 * LookUpSystemFonts against a cache file that it rewrites by hand.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/SystemFonts.h"

namespace engine::ui {
namespace {

namespace fs = std::filesystem;

// The CJK entry is recognised as the first one with faces by language. The pointer goes into
// `list`, so the list has to outlive it; null means the chain has no such entry.
const FontSpec* CjkOf(const SystemFontList& list) {
    for (const FontSpec& fontSpec : list.chain)
        if (!fontSpec.faceByLanguage.empty()) return &fontSpec;
    return nullptr;
}

// The family FreeType reads from the face a language gets from `list`, for a character.
std::string FamilyFor(const SystemFontList& list, const char* language, char32_t c) {
    // The chain and the language must both be set before shaping, since together they decide which
    // face serves the character.
    FontLibrary::SetSearchList(list.chain);
    FontLibrary::SetLanguage(language);
    std::vector<ShapedGlyph> glyphs;
    FontLibrary::Shape(std::u32string(1, c), 40, glyphs);
    // Glyph 0 is a font's missing-character glyph, so it counts as no face and gives an empty
    // name. The name is read before the Reset below, while the face number still refers to this
    // chain.
    std::string name = glyphs.empty() || glyphs[0].glyph == 0 ? "" : FontLibrary::FaceName(glyphs[0].face);
    FontLibrary::SetLanguage("");
    FontLibrary::Reset();
    return name;
}

// The folder is named after the process id, so test processes running side by side do not share
// it. Two of these alive in one process would, and the first one destroyed would delete the
// other's files.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("sw-fonts-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(SystemFontsTest, FontconfigAloneFindsEachLanguagesFace) {
    // No Debian path counts: every face must come from fontconfig, as on another distribution.
    const SystemFontList list =
        BuildSystemFontList(FontconfigFinder(), [](const std::string&) { return false; });
    // A machine without one of the fonts cannot show which face each language gets, so the test is
    // skipped there and does not fail.
    if (!list.missing.empty()) GTEST_SKIP() << "fonts missing here: " << list.missing[0];
    ASSERT_FALSE(list.chain.empty());
    for (const FontSpec& fontSpec : list.chain) EXPECT_FALSE(fontSpec.insteadOfPrevious) << fontSpec.file;
    // The Han character U+76F4 is drawn differently from region to region, so the same character
    // must come from another face for each language. The bracket in "Noto Sans (" keeps longer
    // family names such as Noto Sans CJK or Noto Sans Thai from matching.
    const struct {
        const char* language;
        char32_t c;
        const char* family;
    } cases[] = {
        {"en", U'A', "Noto Sans ("},      {"ru", U'\u0416', "Noto Sans ("},
        {"vi", U'\u1EA1', "Noto Sans ("}, {"", U'\u76F4', "Noto Sans CJK SC"},
        {"zh-CN", U'\u76F4', "CJK SC"},   {"ja", U'\u76F4', "CJK JP"},
        {"ko", U'\uD55C', "CJK KR"},      {"zh-Hant", U'\u76F4', "CJK TC"},
        {"zh-HK", U'\u76F4', "CJK HK"},   {"th", U'\u0E01', "Thai"},
    };
    for (const auto& c : cases) {
        const std::string family = FamilyFor(list, c.language, c.c);
        EXPECT_NE(family.find(c.family), std::string::npos) << c.language << ": " << family;
    }
}

TEST(SystemFontsTest, TheDebianPathsServeWhenFontconfigHasNone) {
    TempDir dir;
    const fs::path conf = dir.path / "fonts.conf";
    // This configuration names no font folders, so fontconfig finds nothing. The unnamed stream
    // closes at the end of the statement, so the file is complete before the finder reads it.
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const SystemFontList list = BuildSystemFontList(FontconfigFinder(conf.string()));
    std::vector<std::string> files;
    for (const FontSpec& fontSpec : list.chain) files.push_back(fontSpec.file);
    // The faces the game has always read, in the same order, where they are installed.
    std::vector<std::string> expected;
    // Only installed files are expected, so the test holds on any machine; what it fixes is their
    // order.
    for (const char* f :
         {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
          "/usr/share/fonts/truetype/tlwg/Garuda.ttf", "/usr/share/fonts/truetype/tlwg/Loma.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (fs::exists(f)) expected.push_back(f);
    EXPECT_EQ(files, expected);
    if (const FontSpec* cjk = CjkOf(list)) {
        // All regions share one collection file and differ by the face number in it. No language
        // gets face 2, the Simplified Chinese one, and zh-TW gets the Traditional face, 3.
        EXPECT_EQ(cjk->FaceFor("ja"), 0);
        EXPECT_EQ(cjk->FaceFor("ko"), 1);
        EXPECT_EQ(cjk->FaceFor(""), 2);
        EXPECT_EQ(cjk->FaceFor("zh-TW"), 3);
        EXPECT_EQ(cjk->FaceFor("zh-HK"), 4);
        EXPECT_EQ(FamilyFor(list, "ja", U'\u76F4').find("CJK JP") != std::string::npos, true);
    }
}

TEST(SystemFontsTest, EachLanguageLeftWithoutAFaceIsNamedOnce) {
    const FontFinder none = [](const FontQuery&) { return std::optional<FontFile>(); };
    const auto nothing = [](const std::string&) { return false; };
    const SystemFontList empty = BuildSystemFontList(none, nothing);
    EXPECT_TRUE(empty.chain.empty());
    // One line each for Latin, Japanese, Korean, the three Chinese regions and Thai.
    ASSERT_EQ(empty.missing.size(), 7u);
    for (const char* language : {"Latin", "(ja)", "(ko)", "(zh-cn)", "(zh-tw)", "(zh-hk)", "Thai (th)"}) {
        int named = 0;
        // Each match adds 1, so a language named on two lines would give 2 and fail as surely as
        // one left out.
        for (const std::string& line : empty.missing) named += line.find(language) != std::string::npos;
        EXPECT_EQ(named, 1) << language;
    }
    // Only Japanese forms on the system: the other regions' texts still draw, in those forms.
    const FontFinder japaneseOnly = [](const FontQuery& q) {
        return q.language == "ja" ? std::optional<FontFile>(FontFile{"/fonts/ja.otf", 0}) : std::nullopt;
    };
    const SystemFontList ja = BuildSystemFontList(japaneseOnly, nothing);
    ASSERT_NE(CjkOf(ja), nullptr);
    EXPECT_EQ(CjkOf(ja)->FileFor("zh-CN"), "/fonts/ja.otf");
    EXPECT_EQ(CjkOf(ja)->FileFor("ja"), "/fonts/ja.otf");
    int otherForms = 0;
    for (const std::string& line : ja.missing)
        otherForms += line.find("another region's Han forms") != std::string::npos;
    // Korean and the three Chinese regions borrow the Japanese face, which makes four such lines.
    EXPECT_EQ(otherForms, 4);
}

TEST(SystemFontsTest, AFaceThatCannotBeOpenedGivesWayToTheNextAndTheGameGoesOn) {
    const std::string noto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    if (!fs::exists(noto)) GTEST_SKIP() << "no Noto Sans (fonts-noto-core)";
    TempDir dir;
    const std::string broken = (dir.path / "Broken.ttf").string();
    std::ofstream(broken) << "not a font at all";
    std::vector<std::string> warnings;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // Makes a finder that answers only the query for exactly Noto Sans, always with `file`. The
    // inner lambda copies the name because the finder outlives this call's parameter.
    const auto only = [](std::string file) {
        return FontFinder([file](const FontQuery& q) {
            return q.families == std::vector<std::string>{"Noto Sans"}
                       ? std::optional<FontFile>(FontFile{file, 0})
                       : std::nullopt;
        });
    };
    const auto debianNoto = [&](const std::string& path) { return path == noto; };

    SystemFontList list = BuildSystemFontList(only(broken), debianNoto);
    ASSERT_EQ(list.chain.size(), 2u);
    EXPECT_TRUE(list.chain[1].insteadOfPrevious);
    FontLibrary::SetSearchList(list.chain);
    ASSERT_EQ(FontLibrary::FaceCount(), 1);
    EXPECT_NE(FontLibrary::FaceName(0).find(noto), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(broken), std::string::npos) << warnings[0];

    // A face fontconfig found and opened: its Debian stand-in is not loaded beside it.
    const std::string copy = (dir.path / "NotoSans-Copy.ttf").string();
    fs::copy_file(noto, copy);
    FontLibrary::SetSearchList(BuildSystemFontList(only(copy), debianNoto).chain);
    ASSERT_EQ(FontLibrary::FaceCount(), 1);
    EXPECT_NE(FontLibrary::FaceName(0).find(copy), std::string::npos);
    // The sink holds a reference to `warnings`, so it is removed before that vector goes away.
    Log::RemoveSink(sink);
    FontLibrary::Reset();
}

TEST(SystemFontsTest, TheRememberedAnswerServesUntilSomethingItCameFromChanges) {
    TempDir dir;
    const std::string cache = (dir.path / "fonts.cache").string();
    auto files = [](const SystemFontList& list) {
        std::vector<std::string> out;
        for (const FontSpec& fontSpec : list.chain) out.push_back(fontSpec.file);
        return out;
    };
    // A first start looks up and remembers; the next one reads the same answer back.
    const SystemFontList fresh = LookUpSystemFonts(cache);
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_EQ(files(LookUpSystemFonts(cache)), files(fresh));
    EXPECT_EQ(files(LookUpSystemFonts("")), files(fresh));

    // What the file says is what a start gets, while the folder it names stays as it was...
    std::string text;
    {
        std::ifstream in(cache);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path fonts = dir.path / "fonts";
    fs::create_directories(fonts);
    // An hour ago, so that the file put in below changes it whatever the clock's grain.
    fs::last_write_time(fonts, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The stamp is read after the time was set back, so it is the value the file system really
    // stored. It is the time in nanoseconds: 5 seconds and 20 nanoseconds give 5000000020.
    struct stat st {};
    ASSERT_EQ(::stat(fonts.c_str(), &st), 0);
    const long long stamp = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // The text is split just after its "env" line. `head` keeps everything up to there as this
    // machine wrote it, so the hand-made files below differ from a real one only in what follows.
    const std::string body = text.substr(text.find('\n', text.find("env\t")) + 1);
    const std::string head = text.substr(0, text.size() - body.size());
    // The remembered font is in no real folder, so getting it back proves that the answer came
    // from this file and not from a new lookup.
    std::ofstream(cache) << head << "input\t" << stamp << "\t" << fonts.string()
                         << "\nface\t0\t0\t/fonts/Remembered.ttf\nend\n";
    ASSERT_EQ(files(LookUpSystemFonts(cache)), std::vector<std::string>{"/fonts/Remembered.ttf"});
    // ...and a font put into it sends the next start to fontconfig again, which rewrites the file.
    std::ofstream(fonts / "New.ttf") << "x";
    EXPECT_EQ(files(LookUpSystemFonts(cache)), files(fresh));
    EXPECT_EQ(files(LookUpSystemFonts(cache)), files(fresh));

    // A damaged or foreign file is looked past, never trusted.
    for (const std::string& bad :
         {std::string("garbage"), head + "face\tx\t0\t/f.ttf\nend\n", head + "face\t0\t0\t/f.ttf\n",
          std::string(2 << 20, 'x'),
          std::string("starwright-fonts 1\nenv\tanother machine\nface\t0\t0\t/f.ttf\nend\n")}) {
        std::ofstream(cache, std::ios::trunc) << bad;
        EXPECT_EQ(files(LookUpSystemFonts(cache)), files(fresh)) << bad.substr(0, 40);
    }
}

}  // namespace
}  // namespace engine::ui
