#pragma once
// FontLibrary: the process's fonts as one fallback chain (Latin / Cyrillic / Vietnamese, then CJK, then
// Thai, then anything else found), HarfBuzz shaping of text runs split by the font that covers them, and
// FreeType rasterising of glyphs on demand into the shared glyph atlas. Fonts are system files found
// through fontconfig (SystemFonts.h) at first use; SW_FONT_PATH (files separated by ':', "file#index" for a
// face of a collection) puts other files first.
//
// Han characters are drawn differently in Japan, Korea, mainland China, Taiwan and Hong Kong. The faces of
// each region (of one collection or of several files) are named in `faceByLanguage`, and the language tag set
// with SetLanguage ("ja", "ko", "zh-Hans", "zh-Hant", "zh-HK", ...) picks the face; the tag also steers
// HarfBuzz's language-specific forms.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine::ui {

class ShapeCache;

struct LanguageFace {
    std::string language;  // a tag or its leading subtags: "ja", "zh-hant"
    int face = 0;
    std::string file = {};  // empty: the entry's own file
};

struct FontSpec {
    std::string file;
    int faceIndex = 0;  // the face used when no entry of faceByLanguage matches
    // Language → face (of this file or another one); the longest match wins.
    std::vector<LanguageFace> faceByLanguage = {};
    // A stand-in: used only when the entry before it could not be opened.
    bool insteadOfPrevious = false;

    // The face and the file for a language tag (case and '_' / '-' do not matter).
    int FaceFor(std::string_view languageTag) const;
    const std::string& FileFor(std::string_view languageTag) const;
};

struct ShapedGlyph {
    int face = 0;          // index into the loaded chain
    uint32_t glyph = 0;    // 0: no font has it (.notdef)
    float x = 0, y = 0;    // offset from the pen, units
    float advance = 0;     // units
    uint32_t cluster = 0;  // index of the first code point it came from
};

struct GlyphImage {
    const UiTexture* page = nullptr;  // null for empty glyphs (spaces)
    Vec2 uvMin{0}, uvMax{0};          // v = 0 at the top
    float left = 0, top = 0;          // bearing from the pen and baseline, pixels
    float width = 0, height = 0;      // pixels
};

class FontLibrary {
public:
    // The system's fonts for every language: found through fontconfig by family and language, with the
    // Debian paths as the fallback. Looked up once a process; a language left without a face is logged
    // once.
    static std::vector<FontSpec> DefaultSearchList();
    // Starts that lookup on a thread of its own, so that it overlaps the rest of start-up. `cacheFile`
    // remembers the answer between runs (see LookUpSystemFonts); empty: looked up afresh.
    static void PrefetchSystemFonts(const std::string& cacheFile = "");
    // Replaces the chain (files that do not open are skipped with a warning); the next use reloads.
    static void SetSearchList(std::vector<FontSpec> list);
    // Number of faces loaded; 0 when no font file was found (texts then measure empty, with one error).
    static int FaceCount();
    static std::string FaceName(int face);

    // The language texts are written in, as a BCP 47 tag ("en", "ja", "zh-Hant"; empty: none in
    // particular). A change that picks other faces reloads the chain and starts the atlas over, so every
    // text shapes and draws again.
    static void SetLanguage(std::string_view tag);
    static const std::string& Language();
    // Bumps whenever the chain changes: shaped glyphs from an older generation are stale.
    static uint64_t Generation();

    // Shapes one paragraph (no line breaks) at `size` units per em. Appends to `out`. Runs of recent
    // (text, size) pairs are kept and handed out again while the chain's generation stays the same.
    static void Shape(std::u32string_view text, float size, std::vector<ShapedGlyph>& out);
    // The kept runs (budget, counters); a budget of 0 shapes every call afresh.
    static ShapeCache& ShapeRuns();
    // Line metrics of the primary font, in units at `size`: ascent above and descent below the baseline.
    static float Ascent(float size);
    static float Descent(float size);
    static float LineHeight(float size) { return Ascent(size) + Descent(size); }

    // The rasterised glyph at `pixelSize`, packed into the atlas on first use; null when it cannot be
    // rendered. Pointers stay valid until the atlas generation changes.
    static const GlyphImage* Glyph(int face, uint32_t glyph, int pixelSize);
    static GlyphAtlas& Atlas();

    // Drops every font and the atlas (tests).
    static void Reset();

    // For a process that draws nothing (a headless run): texts are laid out from advances estimated per
    // character (wide for CJK, narrow for the rest), no font is looked up or opened and no glyph is
    // rasterised. Off by default; switching reloads the chain.
    static void SetEstimatedMetrics(bool on);
    static bool estimatedMetrics();
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace engine::ui
