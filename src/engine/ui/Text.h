#pragma once
// Text: a string drawn with the font fallback chain: shaped by HarfBuzz, wrapped where ICU's line-break
// rules allow (inside a word only when it alone is wider than the line), "\n" for new lines, aligned
// in the rect, optionally shrunk to fit (best fit). Glyphs are rasterised at the canvas's pixel scale so
// text stays sharp on every screen.

#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

// TextAnchor from its name ("MiddleCenter"); false when unknown.
bool ParseTextAnchor(const std::string& name, TextAnchor& out);

// Lines of shaped glyphs, positioned from the top-left of the text block (y down is negative).
struct TextLayout {
    struct Glyph {
        int face;
        uint32_t glyph;
        float x, y;      // pen position and baseline, units
        uint32_t index;  // the code point it came from
    };
    struct Line {
        size_t first = 0, count = 0;
        float width = 0;
        float baseline = 0;  // below the block's top: negative
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float width = 0;         // widest line
    float height = 0;        // first ascent to last descent
    int missing = 0;         // glyphs no font has
    bool brokeWord = false;  // a word wider than the line was cut where no break may fall
    bool orphan = false;     // a wrapped paragraph ends in a line of one character ("リス" over "ト")

    // Lays out `text` at `size`; wrapWidth <= 0 never wraps.
    void Build(std::u32string_view text, float size, float wrapWidth, float lineSpacing);
};

class Text : public Graphic {
public:
    std::string TypeName() const override { return "Text"; }

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;  // call SetVerticesDirty() after changing the public settings
    // <color=#RRGGBB[AA]|name>…</color> colour runs; <b>, <i> and <size=n> tags are accepted and dropped.
    // The visible text (without tags) is what wraps and measures.
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // Size without wrapping (width) and wrapped at the rect's width (height), units.
    float preferredWidth();
    float preferredHeight();
    float GetPreferredSize(int axis) const override;
    // The layout of the last geometry build (font size after best fit in `appliedFontSize`).
    const TextLayout& layout() const { return layout_; }
    int appliedFontSize() const { return appliedSize_; }
    // Glyphs no font covers in the current text.
    int missingGlyphs();

    void Load(FieldReader& fields) override;

protected:
    void BuildMesh(const Rect& rect, std::vector<MeshPart>& parts) override;
    bool MeshStale() const override;

private:
    void Decode();
    void EnsureDecoded();
    bool decodedRich_ = true;
    float RasterScale() const;

    std::string text_;
    std::u32string codepoints_;
    std::vector<int> colorOf_;  // per code point: index into colors_, or -1 for the text's colour
    std::vector<Color> colors_;
    // The layout is kept while the text and the rect's size stay the same (colour changes only re-tint).
    struct LayoutKey {
        uint64_t revision = 0;
        float width = -1, height = -1;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        float spacing = 0;
        int wrapMode = -1;
        bool operator==(const LayoutKey&) const = default;
    } layoutKey_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    TextLayout layout_;
    int appliedSize_ = 14;
    uint64_t builtGeneration_ = 0;
    uint64_t fontGeneration_ = 0;  // FontLibrary::Generation() the layouts were shaped with
    // The layout without wrapping (preferred width, and the lines whenever they fit), kept until the
    // text, size or spacing changes; and the wrapped height at the last width asked.
    const TextLayout& Unwrapped();
    uint64_t revision_ = 1, unwrappedRevision_ = 0;
    float unwrappedSpacing_ = 0;
    TextLayout unwrapped_;
    float cachedHeight_ = 0, cachedHeightWrap_ = -1;
    int cachedHeightFit_ = -1;
    float builtScale_ = 1.0f;
};

}  // namespace engine::ui
