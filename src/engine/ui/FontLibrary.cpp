/*
 * Opens a chain of font files on first use, turns text into positioned glyphs and draws single
 * glyphs into a shared atlas. The calls work on one State, reached through S(), which has no lock,
 * so they must not overlap between threads; only the lookup of system fonts runs in the background
 * under its own mutex. Shape splits text into runs by face, and Glyph later takes the face and
 * glyph numbers it produced. A change of language, font list or metrics mode raises the
 * generation, which outdates shaped runs cached under the old one.
 */
#include "engine/ui/FontLibrary.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/ui/FontLibraries.h"
#include "engine/ui/ShapeCache.h"
#include "engine/ui/SystemFonts.h"

namespace engine::ui {
namespace {

// One opened font, held twice: FreeType answers coverage, metrics and drawing, HarfBuzz does the
// shaping. The handles are plain pointers with no destructor, so copies are cheap, and
// State::Unload is what frees them.
struct Face {
    FontSpec fontSpec;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    int pixelSize = 0;                    // size the FT face is currently set to
    // These defaults stay when the font reports no units per em.
    float ascent = 0.9f, descent = 0.3f;  // em
};

struct GlyphKey {
    uint64_t v;
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const { return std::hash<uint64_t>()(k.v); }
};

// Faces, glyph images and the FreeType handle live from Load to Unload. The search list, language
// and shaping buffer outlast an Unload.
struct State {
    FT_Library ft = nullptr;
    std::vector<FontSpec> search;
    // Tells a list set on purpose, even an empty one, from none set, which means the system's
    // fonts.
    bool searchSet = false;
    // Also true after a failed load, so a machine without fonts does not try again at each call;
    // Unload clears it.
    bool loaded = false;
    std::string language;
    hb_language_t hbLanguage = HB_LANGUAGE_INVALID;
    uint64_t generation = 1;
    std::vector<Face> faces;
    std::unique_ptr<GlyphAtlas> atlas;
    // The atlas generation that glyphs belongs to; Glyph drops the map when the two differ.
    uint64_t atlasGeneration = 0;
    std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> glyphs;
    std::vector<uint8_t> scratch;
    ShapeCache shapes;
    hb_buffer_t* buffer = nullptr;  // reused by every shaping call
    bool estimated = false;         // SetEstimatedMetrics

    ~State() {
        Unload();
        if (buffer) hb_buffer_destroy(buffer);
    }
    // HarfBuzz fonts go first, then the FreeType faces, then the library that owns those faces.
    // The null checks matter beyond tidiness: if the libraries never loaded, the destroy functions
    // are null pointers themselves. The generation rises even when nothing was open.
    void Unload() {
        for (Face& f : faces) {
            if (f.hb) hb_font_destroy(f.hb);
            if (f.ft) FT_Done_Face(f.ft);
        }
        faces.clear();
        glyphs.clear();
        if (ft) FT_Done_FreeType(ft);
        ft = nullptr;
        loaded = false;
        ++generation;
    }
};

State& S() {
    static State s;
    return s;
}

// Makes tags comparable: "zh_TW" becomes "zh-tw".
std::string NormalizedTag(std::string_view tag) {
    std::string out;
    for (char c : tag)
        out.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// The chain as it is loaded for the current language: each entry with the face its language picks.
std::vector<FontSpec> Resolve(std::vector<FontSpec> list, const std::string& language) {
    for (FontSpec& fontSpec : list) {
        // FileFor returns a reference that may be to fontSpec.file itself, so a copy is taken, and
        // both choices are made before the entry is changed.
        const std::string file = fontSpec.FileFor(language);
        fontSpec.faceIndex = fontSpec.FaceFor(language);
        fontSpec.file = file;
    }
    return list;
}

// The system's fonts, looked up once a process (fonts do not come and go while the game runs).
struct SystemFonts {
    std::mutex mutex;
    std::shared_future<SystemFontList> lookup;
    bool logged = false;

    // The first call decides the cache file; later calls find a valid lookup and return, whatever
    // name they pass.
    void Start(const std::string& cacheFile = "") {
        std::lock_guard<std::mutex> lock(mutex);
        if (lookup.valid()) return;
        lookup = std::async(std::launch::async, [cacheFile] { return LookUpSystemFonts(cacheFile); }).share();
    }
    std::vector<FontSpec> Chain() {
        Start();
        // Waits without holding the mutex, so another thread's Start is not held up by a slow
        // lookup. The future is not assigned again once valid.
        const SystemFontList& list = lookup.get();
        std::lock_guard<std::mutex> lock(mutex);
        if (!logged) {
            logged = true;
            for (const std::string& line : list.missing) Log::Warning("FontLibrary: " + line);
        }
        return list.chain;
    }
};

SystemFonts& System() {
    static SystemFonts s;
    return s;
}

// Reads SW_FONT_PATH as files separated by colons, each with an optional face number after its
// last '#'. "/a.ttc#2:/b.ttf" gives face 2 of /a.ttc and face 0 of /b.ttf; empty items are
// skipped.
std::vector<FontSpec> EnvList() {
    std::vector<FontSpec> out;
    const char* env = std::getenv("SW_FONT_PATH");
    if (!env) return out;
    std::string_view all(env);
    while (!all.empty()) {
        size_t colon = all.find(':');
        std::string item(all.substr(0, colon));
        all = colon == std::string_view::npos ? std::string_view() : all.substr(colon + 1);
        if (item.empty()) continue;
        FontSpec font{item, 0};
        if (size_t hash = item.rfind('#'); hash != std::string::npos) {
            font.file = item.substr(0, hash);
            font.faceIndex = std::atoi(item.c_str() + hash + 1);
        }
        out.push_back(font);
    }
    return out;
}

// The libraries, loaded at the first text; a machine without them is told once.
bool Libraries() {
    static bool logged = false;
    std::string error;
    if (LoadFontLibraries(error)) return true;
    if (!logged) {
        logged = true;
        Log::Error("FontLibrary: " + error + "; texts draw nothing");
    }
    return false;
}

// Called at the start of each method that needs faces; it returns at once when loading was already
// tried or metrics are estimated.
void Load() {
    State& s = S();
    if (s.loaded || s.estimated) return;
    s.loaded = true;
    if (!Libraries()) return;
    if (FT_Init_FreeType(&s.ft) != 0) {
        Log::Error("FontLibrary: FreeType failed to start");
        s.ft = nullptr;
        return;
    }
    // Fonts from the environment go ahead of the chain, so PickFace tries them first, and the
    // first to open supplies the line metrics.
    std::vector<FontSpec> list = EnvList();
    std::vector<FontSpec> base = s.searchSet ? s.search : FontLibrary::DefaultSearchList();
    list.insert(list.end(), base.begin(), base.end());
    list = Resolve(std::move(list), s.language);
    bool served = false;  // the entry before was loaded (or stood in for)
    for (const FontSpec& fontSpec : list) {
        // A run of alternatives opens at most one font. If A is missing, B stands in for it and C
        // stands in for B: B opens and sets served, then C is skipped with served still true.
        if (fontSpec.insteadOfPrevious && served) continue;
        served = false;
        bool dup = false;
        for (const Face& f : s.faces)
            dup = dup || (f.fontSpec.file == fontSpec.file && f.fontSpec.faceIndex == fontSpec.faceIndex);
        // A face already open counts as served, so its alternatives are skipped too.
        if (dup) {
            served = true;
            continue;
        }
        // The error_code form reports failure without throwing; a file that is not there is passed
        // over without a message.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(fontSpec.file, ec)) continue;
        Face face;
        face.fontSpec = fontSpec;
        if (FT_New_Face(s.ft, fontSpec.file.c_str(), fontSpec.faceIndex, &face.ft) != 0) {
            Log::Warning("FontLibrary: cannot open font " + fontSpec.file + " (face " +
                         std::to_string(fontSpec.faceIndex) + ")");
            face.ft = nullptr;
            continue;
        }
        // Shaping reads the font file through HarfBuzz's own tables, so FreeType's pixel size for
        // rasterising never changes measured advances.
        hb_blob_t* blob = hb_blob_create_from_file(fontSpec.file.c_str());
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(fontSpec.faceIndex));
        face.hb = hb_font_create(hbFace);
        // The font holds a reference to the face, and the face to the blob, so only the references
        // made here are dropped. The data lives until hb_font_destroy.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        if (face.ft->units_per_EM > 0) {
            float upem = face.ft->units_per_EM;
            // FreeType gives the descender as a negative number below the baseline, hence the sign
            // change. With 1000 units per em, 1050 and -290 become 1.05 and 0.29.
            face.ascent = face.ft->ascender / upem;
            face.descent = -face.ft->descender / upem;
        }
        s.faces.push_back(face);
        served = true;
    }
    if (s.faces.empty())
        Log::Error("FontLibrary: no font file found; texts draw nothing (install fonts-noto-core)");
}

// East Asian wide characters (Hangul, CJK, kana, full-width forms) take a whole em; marks and joiners
// none; spaces a quarter; everything else a little over half.
float EstimatedAdvance(char32_t c) {
    // The result is in ems, which Shape multiplies by the size: at size 20 a Latin letter takes
    // 11, a space 5 and a Hangul syllable 20.
    if (c == 0x200B || c == 0x200C || c == 0x200D || (c >= 0x0300 && c <= 0x036F) ||
        (c >= 0xFE00 && c <= 0xFE0F))
        return 0.0f;
    if (c == U' ' || c == U'\t') return 0.25f;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000)
        return 1.0f;
    return 0.55f;
}

// Joiners and variation selectors count as marks here, since they too must stay with the character
// before them. Needs HarfBuzz loaded.
bool IsMark(char32_t c) {
    auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || c == 0x200C ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

// Glyph 0 is the font's missing glyph.
bool Covers(const Face& f, char32_t c) { return FT_Get_Char_Index(f.ft, c) != 0; }

// Keeps the current face while it can, so that runs stay long and a mark is shaped with its base
// letter. Otherwise the first face in the chain that has the character wins. If none has it, the
// current face or face 0 is used and shows its missing glyph. There must be at least one face.
int PickFace(char32_t c, int current) {
    State& s = S();
    if (current >= 0 && (IsMark(c) || Covers(s.faces[current], c))) return current;
    for (int i = 0; i < static_cast<int>(s.faces.size()); ++i)
        if (Covers(s.faces[i], c)) return i;
    return current >= 0 ? current : 0;
}

}  // namespace

// Picks the entry with the longest matching tag, where a match must end at a '-' or at the end.
// For "zh-Hant-TW", "zh-hant" beats "zh", while "z" does not match. On equal length the earlier
// entry wins; with no match the spec's own face stays.
int FontSpec::FaceFor(std::string_view languageTag) const {
    std::string tag = NormalizedTag(languageTag);
    int face = faceIndex;
    size_t best = 0;
    for (const LanguageFace& entry : faceByLanguage) {
        std::string p = NormalizedTag(entry.language);
        bool matches = !p.empty() && tag.compare(0, p.size(), p) == 0 &&
                       (tag.size() == p.size() || tag[p.size()] == '-');
        if (matches && p.size() > best) {
            best = p.size();
            face = entry.face;
        }
    }
    return face;
}

// Matches by the same rule as FaceFor, so file and face come from the same entry; the two must
// change together. The reference points into this FontSpec.
const std::string& FontSpec::FileFor(std::string_view languageTag) const {
    std::string tag = NormalizedTag(languageTag);
    const std::string* chosen = &file;
    size_t best = 0;
    for (const LanguageFace& entry : faceByLanguage) {
        std::string p = NormalizedTag(entry.language);
        bool matches = !p.empty() && tag.compare(0, p.size(), p) == 0 &&
                       (tag.size() == p.size() || tag[p.size()] == '-');
        if (matches && p.size() > best) {
            best = p.size();
            chosen = entry.file.empty() ? &file : &entry.file;
        }
    }
    return *chosen;
}

// Blocks until the system lookup has finished, starting it if need be.
std::vector<FontSpec> FontLibrary::DefaultSearchList() { return System().Chain(); }

void FontLibrary::PrefetchSystemFonts(const std::string& cacheFile) { System().Start(cacheFile); }

void FontLibrary::SetSearchList(std::vector<FontSpec> list) {
    Reset();
    // Set after Reset, which clears both the list and its flag.
    S().search = std::move(list);
    S().searchSet = true;
}

int FontLibrary::FaceCount() {
    Load();
    return static_cast<int>(S().faces.size());
}

std::string FontLibrary::FaceName(int face) {
    Load();
    if (face < 0 || face >= static_cast<int>(S().faces.size())) return {};
    const Face& f = S().faces[face];
    return std::string(f.ft->family_name ? f.ft->family_name : "?") + " (" + f.fontSpec.file + ")";
}

void FontLibrary::SetLanguage(std::string_view tag) {
    State& s = S();
    if (tag == s.language) return;
    // Returns before anything that would load the libraries or wait for the system's fonts.
    if (s.estimated) {
        // No chain to pick faces from: the texts only lay out again.
        s.language = std::string(tag);
        ++s.generation;
        return;
    }
    std::vector<FontSpec> base = s.searchSet ? s.search : DefaultSearchList();
    bool facesChange = false;
    // Compares the choices for the old and new tags, so it has to run before s.language is
    // overwritten.
    for (const FontSpec& fontSpec : base)
        facesChange = facesChange || fontSpec.FaceFor(tag) != fontSpec.FaceFor(s.language) ||
                      fontSpec.FileFor(tag) != fontSpec.FileFor(s.language);
    s.language = std::string(tag);
    s.hbLanguage =
        tag.empty() || !Libraries() ? HB_LANGUAGE_INVALID : hb_language_from_string(s.language.c_str(), -1);
    // Shaping takes the language too (language-specific forms), so texts shape again either way.
    ++s.generation;
    // Reopening is left to the next Load. Glyph images are keyed by face index, which may stand
    // for another file afterwards, so they cannot be kept.
    if (facesChange && s.loaded) {
        s.Unload();
        if (s.atlas) s.atlas->Clear();
    }
}

const std::string& FontLibrary::Language() { return S().language; }

uint64_t FontLibrary::Generation() { return S().generation; }

// The language and the estimated mode survive. The atlas is destroyed, so references obtained from
// Atlas() end here.
void FontLibrary::Reset() {
    S().Unload();
    S().atlas.reset();
    S().searchSet = false;
    S().search.clear();
}

void FontLibrary::SetEstimatedMetrics(bool on) {
    State& s = S();
    if (s.estimated == on) return;
    s.Unload();
    if (s.atlas) s.atlas->Clear();
    s.estimated = on;
}

bool FontLibrary::estimatedMetrics() { return S().estimated; }

GlyphAtlas& FontLibrary::Atlas() {
    State& s = S();
    if (!s.atlas) s.atlas = std::make_unique<GlyphAtlas>();
    return *s.atlas;
}

float FontLibrary::Ascent(float size) {
    Load();
    if (S().faces.empty()) return size * 0.9f;
    const Face& f = S().faces[0];
    return size * 1.2f * f.ascent / (f.ascent + f.descent);
}

float FontLibrary::Descent(float size) {
    Load();
    if (S().faces.empty()) return size * 0.3f;
    const Face& f = S().faces[0];
    return size * 1.2f * f.descent / (f.ascent + f.descent);
}

ShapeCache& FontLibrary::ShapeRuns() { return S().shapes; }

// Appends to out and leaves what is already there. A size that is zero, negative or not a number
// adds nothing.
void FontLibrary::Shape(std::u32string_view text, float size, std::vector<ShapedGlyph>& out) {
    Load();
    State& s = S();
    if (s.estimated) {
        if (!(size > 0)) return;
        // One glyph a code point, named by the code point itself so that nothing counts as missing.
        for (size_t i = 0; i < text.size(); ++i) {
            ShapedGlyph g;
            g.glyph = text[i] ? static_cast<uint32_t>(text[i]) : 0xFFFD;
            g.cluster = static_cast<uint32_t>(i);
            g.advance = EstimatedAdvance(text[i]) * size;
            out.push_back(g);
        }
        return;
    }
    if (s.faces.empty() || text.empty() || !(size > 0)) return;
    if (const std::vector<ShapedGlyph>* run = s.shapes.Find(s.generation, text, size)) {
        out.insert(out.end(), run->begin(), run->end());
        return;
    }
    // Marks where this text's glyphs begin, so that only they are cached and not what the caller
    // had in out.
    const size_t first = out.size();
    if (!s.buffer) s.buffer = hb_buffer_create();
    hb_buffer_t* buf = s.buffer;
    size_t i = 0;
    int current = -1;
    // Each pass shapes the longest stretch one face can serve. If face 0 has only Latin and face 1
    // only Hangul, "ab한c" gives the runs 0-2, 2-3 and 3-4 with faces 0, 1 and 0.
    while (i < text.size()) {
        int face = PickFace(text[i], current);
        size_t j = i + 1;
        while (j < text.size() && PickFace(text[j], face) == face) ++j;
        current = face;
        Face& f = s.faces[face];
        hb_buffer_clear_contents(buf);
        // The whole text is passed with the run's offset and length, so HarfBuzz sees the
        // neighbouring characters and the clusters count from the start of the text, not of the
        // run.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()),
                            static_cast<int>(text.size()), static_cast<unsigned>(i), static_cast<int>(j - i));
        if (s.hbLanguage != HB_LANGUAGE_INVALID) hb_buffer_set_language(buf, s.hbLanguage);
        // Fills in only what is still unset, so the language must be set before it.
        hb_buffer_guess_segment_properties(buf);
        // HarfBuzz works in whole numbers, so sizes are scaled by 64 and results divided by it:
        // size 20 becomes 1280, and an advance of 704 reads back as 11.
        int scale = static_cast<int>(size * 64.0f);
        hb_font_set_scale(f.hb, scale, scale);
        hb_shape(f.hb, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        for (unsigned k = 0; k < n; ++k) {
            ShapedGlyph g;
            g.face = face;
            g.glyph = info[k].codepoint;
            g.cluster = info[k].cluster;
            g.advance = pos[k].x_advance / 64.0f;
            g.x = pos[k].x_offset / 64.0f;
            g.y = pos[k].y_offset / 64.0f;
            out.push_back(g);
        }
        i = j;
    }
    hb_buffer_clear_contents(buf);
    if (s.shapes.budget() > 0)
        s.shapes.Put(s.generation, text, size, std::vector<ShapedGlyph>(out.begin() + first, out.end()));
}

// Returns null for a bad face or size, or when FreeType or the atlas fails; failures are not
// cached. The pointer leads into the glyph map and lasts until that map is cleared, by an Unload
// or an atlas that started over.
const GlyphImage* FontLibrary::Glyph(int faceIndex, uint32_t glyph, int pixelSize) {
    Load();
    State& s = S();
    if (faceIndex < 0 || faceIndex >= static_cast<int>(s.faces.size()) || pixelSize <= 0 || pixelSize > 1024)
        return nullptr;
    GlyphAtlas& atlas = Atlas();
    if (atlas.generation() != s.atlasGeneration) {
        s.glyphs.clear();
        s.atlasGeneration = atlas.generation();
    }
    // The face sits from bit 48, the size in bits 32 to 47 and the glyph below: face 1, size 16,
    // glyph 5 gives 0x0001001000000005. The limit of 1024 keeps the size within its bits.
    GlyphKey key{(static_cast<uint64_t>(faceIndex) << 48) | (static_cast<uint64_t>(pixelSize) << 32) | glyph};
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return &it->second;
    Face& f = s.faces[faceIndex];
    if (f.pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f.ft, 0, pixelSize) != 0) return nullptr;
        f.pixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    if (FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bm = f.ft->glyph->bitmap;
    GlyphImage img;
    img.left = static_cast<float>(f.ft->glyph->bitmap_left);
    img.top = static_cast<float>(f.ft->glyph->bitmap_top);
    img.width = static_cast<float>(bm.width);
    img.height = static_cast<float>(bm.rows);
    // A glyph with no pixels, such as a space, skips the atlas but is still cached, with its
    // metrics alone.
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int pitch = bm.pitch;
        const uint8_t* src = bm.buffer;
        // A negative pitch means the rows are stored bottom up, so the top row is the last in
        // memory: with pitch -16 and 10 rows, src moves on by 144 bytes.
        if (pitch < 0) src += static_cast<ptrdiff_t>(-pitch) * (bm.rows - 1);
        GlyphAtlas::Slot slot;
        uint64_t gen = atlas.generation();
        if (!atlas.Add(static_cast<int>(bm.width), static_cast<int>(bm.rows), src, pitch, slot))
            return nullptr;
        if (atlas.generation() != gen) {  // the atlas started over: older entries are gone
            s.glyphs.clear();
            s.atlasGeneration = atlas.generation();
        }
        // Turns pixels into fractions of the page: on a 1024 page, x 256 and width 16 give 0.25 to
        // 0.265625.
        float inv = 1.0f / atlas.pageSize();
        img.page = slot.page;
        img.uvMin = Vec2(slot.x * inv, slot.y * inv);
        img.uvMax = Vec2((slot.x + slot.width) * inv, (slot.y + slot.height) * inv);
    }
    // Stored after the possible clear above, so the new image survives an atlas restart.
    return &s.glyphs.emplace(key, img).first->second;
}

// A byte that cannot start or complete a sequence gives one U+FFFD, and decoding resumes at the
// very next byte. E2 82 41 gives two of them and then 'A', so valid text after an error is not
// swallowed.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        // The high bits of the first byte give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (len == 1) {
            cp = c;
        } else {
            // The mask keeps the lead byte's payload, and each further byte adds six bits: C3 A9
            // starts as 3 and ends as 0xE9.
            cp = c & (0x7F >> len);
            bool ok = true;
            for (int k = 1; k < len; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 2) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace engine::ui
