/*
 * Turns a string into lines of shaped glyphs and then into textured quads. Decode strips the
 * markup into codepoints_ with a colour index per character, TextLayout::Build shapes and wraps
 * them, and BuildMesh picks the size, aligns the lines and fills one mesh part per atlas page. A
 * change of text, size or font chain raises revision_, against which the cached layouts are
 * checked. EnsureDecoded has to run before a layout is built or compared, because it can raise
 * revision_ itself.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LineBreaker.h"

namespace engine::ui {
namespace {
// In the order of TextAnchor, since ParseTextAnchor casts the index. BuildMesh relies on rows of
// three: LowerCenter is 7, so row 7 / 3 = 2 and column 7 % 3 = 1.
const char* const kAnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Includes the ideographic space (0x3000) and the no-break space (0xA0). In Build these do not
// start a new line by passing the wrap width, and do not count as missing glyphs.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

}  // namespace

bool ParseTextAnchor(const std::string& name, TextAnchor& out) {
    for (int i = 0; i < 9; ++i)
        if (name == kAnchorNames[i]) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    return false;
}

// Positions start at 0 at the top of the block and go down into the negative: with ascent 10 and a
// line advance of 12, the baselines lie at -10, -22, -34. A wrapWidth of 0 or less means no
// wrapping.
void TextLayout::Build(std::u32string_view text, float size, float wrapWidth, float lineSpacing) {
    glyphs.clear();
    lines.clear();
    width = height = 0;
    missing = 0;
    brokeWord = orphan = false;
    float ascent = FontLibrary::Ascent(size), advanceY = FontLibrary::LineHeight(size) * lineSpacing;
    std::vector<ShapedGlyph> shaped;
    std::vector<uint8_t> breaks;
    size_t paraStart = 0;
    // The <= lets an empty string, and the end of a text closing with a newline, give an empty
    // line: "a" plus a newline makes two lines.
    while (paraStart <= text.size()) {
        size_t paraEnd = text.find(U'\n', paraStart);
        if (paraEnd == std::u32string_view::npos) paraEnd = text.size();
        std::u32string_view para = text.substr(paraStart, paraEnd - paraStart);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        shaped.clear();
        FontLibrary::Shape(para, size, shaped);
        auto charOf = [&](size_t k) {
            return shaped[k].cluster < para.size() ? para[shaped[k].cluster] : U' ';
        };
        auto emit = [&](size_t from, size_t to) {
            Line line;
            line.first = glyphs.size();
            line.baseline = -(ascent + lines.size() * advanceY);
            float x = 0, visible = 0;
            for (size_t k = from; k < to; ++k) {
                const ShapedGlyph& g = shaped[k];
                // Glyph 0 is the font's placeholder for a character it lacks, so it counts as
                // missing.
                if (g.glyph == 0 && !IsSpace(charOf(k))) ++missing;
                // The index refers to the whole text, not the paragraph, because BuildMesh looks
                // up the character's colour by it.
                glyphs.push_back(Glyph{g.face, g.glyph, x + g.x, line.baseline + g.y,
                                       static_cast<uint32_t>(paraStart + g.cluster)});
                x += g.advance;
                if (!IsSpace(charOf(k))) visible = x;  // trailing spaces do not count
            }
            line.count = glyphs.size() - line.first;
            line.width = visible;
            width = std::max(width, visible);
            lines.push_back(line);
        };
        // Where lines may break is asked only of paragraphs that are too wide: most texts fit.
        bool mayWrap = false;
        if (wrapWidth > 0) {
            float total = 0;
            for (const ShapedGlyph& g : shaped) total += g.advance;
            mayWrap = total > wrapWidth + 0.01f;
        }
        if (mayWrap) LineBreaker::Breaks(para, breaks);
        size_t start = 0, lastBreak = 0;
        float x = 0;
        // Glyphs gather until one that is no space would pass the width; the line then ends at the
        // last allowed break. With width 50, advances of 10 and "abc defg", e would reach 60, so
        // the line ends before d and the next one goes on from x = 10.
        for (size_t k = 0; k < shaped.size(); ++k) {
            char32_t c = charOf(k);
            bool newCluster = k == 0 || shaped[k].cluster != shaped[k - 1].cluster;
            if (mayWrap && newCluster && k > start && shaped[k].cluster < breaks.size() &&
                breaks[shaped[k].cluster])
                lastBreak = k;
            if (mayWrap && k > start && !IsSpace(c) && x + shaped[k].advance > wrapWidth + 0.01f) {
                // Without a break since the line began, the cut falls at glyph k, inside a word.
                // The step back to the cluster's start stops at start + 1, so the line keeps at
                // least one glyph and the loop advances.
                size_t at = lastBreak > start ? lastBreak : k;
                if (lastBreak <= start) brokeWord = true;
                // Never split a cluster (Thai vowels, Vietnamese marks stay with their letter).
                while (at > start + 1 && shaped[at].cluster == shaped[at - 1].cluster) --at;
                emit(start, at);
                start = at;
                lastBreak = start;
                x = 0;
                // The glyphs between the cut and k move to the new line, so their advances are
                // counted again; k's own follows below.
                for (size_t m = start; m < k; ++m) x += shaped[m].advance;
            }
            x += shaped[k].advance;
        }
        // An orphan needs a wrapped paragraph whose last line holds a single cluster besides
        // spaces. One such paragraph marks the whole layout.
        if (start > 0) {
            int clusters = 0;
            for (size_t k = start; k < shaped.size(); ++k)
                if (!IsSpace(charOf(k)) && (k == start || shaped[k].cluster != shaped[k - 1].cluster))
                    ++clusters;
            if (clusters == 1) orphan = true;
        }
        emit(start, shaped.size());
        if (paraEnd >= text.size()) break;
        paraStart = paraEnd + 1;
    }
    if (!lines.empty()) height = ascent + (lines.size() - 1) * advanceY + FontLibrary::Descent(size);
}

void Text::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Decode();
    ++revision_;
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    size = std::clamp(size, 1, 512);
    if (size == fontSize_) return;
    fontSize_ = size;
    ++revision_;
    SetVerticesDirty();
}

// No new revision: alignment shifts finished lines, so BuildMesh can keep its layout and only
// place the quads anew.
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}

namespace {
// Takes a listed name in lower case, or #RRGGBB with an optional AA, bare or in double quotes.
// #FF8000 gives 1, 128 / 255 = 0.502, 0 and the alpha of 1 preset in c. out is written on success
// only.
bool ParseColor(std::u32string_view v, Color& out) {
    static const struct {
        const char32_t* name;
        Color color;
    } named[] = {{U"red", {1, 0, 0, 1}},           {U"green", {0, 0.5f, 0, 1}},
                 {U"blue", {0, 0, 1, 1}},          {U"white", {1, 1, 1, 1}},
                 {U"black", {0, 0, 0, 1}},         {U"yellow", {1, 0.92f, 0.016f, 1}},
                 {U"cyan", {0, 1, 1, 1}},          {U"magenta", {1, 0, 1, 1}},
                 {U"grey", {0.5f, 0.5f, 0.5f, 1}}, {U"gray", {0.5f, 0.5f, 0.5f, 1}},
                 {U"orange", {1, 0.65f, 0, 1}},    {U"lime", {0, 1, 0, 1}},
                 {U"purple", {0.5f, 0, 0.5f, 1}},  {U"brown", {0.65f, 0.16f, 0.16f, 1}}};
    if (!v.empty() && v.front() == U'"' && v.back() == U'"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    for (const auto& n : named)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return false;
    float c[4] = {0, 0, 0, 1};
    size_t bytes = (v.size() - 1) / 2;
    for (size_t i = 0; i < bytes; ++i) {
        int byte = 0;
        for (int k = 0; k < 2; ++k) {
            char32_t ch = v[1 + i * 2 + k];
            int d = ch >= U'0' && ch <= U'9'   ? ch - U'0'
                    : ch >= U'a' && ch <= U'f' ? ch - U'a' + 10
                    : ch >= U'A' && ch <= U'F' ? ch - U'A' + 10
                                               : -1;
            if (d < 0) return false;
            byte = byte * 16 + d;
        }
        c[i] = byte / 255.0f;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}
}  // namespace

// Load sets supportRichText after SetText has already decoded with the old value; the comparison
// with decodedRich_ catches that before a layout is built.
void Text::EnsureDecoded() {
    if (decodedRich_ != supportRichText) {
        Decode();
        ++revision_;
    }
    // Another font chain (a language change): the shaped glyphs belong to the old one.
    if (fontGeneration_ != FontLibrary::Generation()) {
        fontGeneration_ = FontLibrary::Generation();
        ++revision_;
        cachedHeightWrap_ = -1;
    }
}

// Fills codepoints_ and colorOf_ in step, one entry per drawn character; the colour is an index
// into colors_, or -1 for the text's own. An a, then b inside a red colour tag, then c becomes
// "abc" with -1, 0, -1.
void Text::Decode() {
    decodedRich_ = supportRichText;
    std::u32string raw = DecodeUtf8(text_);
    codepoints_.clear();
    colorOf_.clear();
    colors_.clear();
    std::vector<int> stack;  // open colour tags
    size_t i = 0;
    while (i < raw.size()) {
        if (supportRichText && raw[i] == U'<') {
            size_t close = raw.find(U'>', i);
            if (close != std::u32string::npos) {
                std::u32string_view tag(raw.data() + i + 1, close - i - 1);
                bool known = true;
                Color c;
                // substr(6) throws on a shorter tag, so the prefix test has to come first. A
                // colour that does not parse falls through to the last branch, and its tag is
                // drawn as written.
                if (tag.substr(0, 6) == U"color=" && ParseColor(tag.substr(6), c)) {
                    colors_.push_back(c);
                    stack.push_back(static_cast<int>(colors_.size()) - 1);
                } else if (tag == U"/color") {
                    if (!stack.empty()) stack.pop_back();
                } else if (!(tag == U"b" || tag == U"/b" || tag == U"i" || tag == U"/i" || tag == U"/size" ||
                             tag.substr(0, 5) == U"size=")) {
                    known = false;  // not a tag: drawn as written
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        codepoints_.push_back(raw[i]);
        colorOf_.push_back(stack.empty() ? -1 : stack.back());
        ++i;
    }
}

// The layout without a wrap width, shared by the preferred sizes, missingGlyphs and BuildMesh.
// lineSpacing is compared on its own, so a change to it counts even when revision_ stayed the
// same.
const TextLayout& Text::Unwrapped() {
    EnsureDecoded();
    if (unwrappedRevision_ != revision_ || unwrappedSpacing_ != lineSpacing) {
        unwrapped_.Build(codepoints_, static_cast<float>(fontSize_), 0, lineSpacing);
        unwrappedRevision_ = revision_;
        unwrappedSpacing_ = lineSpacing;
        cachedHeightWrap_ = -1;
    }
    return unwrapped_;
}

float Text::preferredWidth() { return Unwrapped().width; }

float Text::preferredHeight() {
    const TextLayout& one = Unwrapped();
    RectTransform* rt = rectTransform();
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? std::max(0.0f, rt->rect().width) : 0;
    if (wrap <= 0 || one.width <= wrap) return one.height;  // nothing wraps
    // Both limits in one number: 10 and 40 give 10 * 4096 + 40 = 41000. Different pairs stay apart
    // while the maximum is below 4096.
    const int fitKey = resizeTextForBestFit ? resizeTextMinSize * 4096 + resizeTextMaxSize : -1;
    if (cachedHeightWrap_ != wrap || cachedHeightFit_ != fitKey) {
        // A box sized to a best-fit text gets the height of the size best fit will draw there: the largest
        // whose lines break well at this width (the smallest when none does).
        const int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // Best fit starts at the largest size and steps down by one. In a range of 10 to 14, with
        // a cut word at 14 and 13 but not at 12, the height is that of 12.
        int size = resizeTextForBestFit ? hi : fontSize_;
        TextLayout l;
        l.Build(codepoints_, static_cast<float>(size), wrap, lineSpacing);
        while (resizeTextForBestFit && (l.brokeWord || l.orphan) && size > lo)
            l.Build(codepoints_, static_cast<float>(--size), wrap, lineSpacing);
        cachedHeight_ = l.height;
        cachedHeightWrap_ = wrap;
        cachedHeightFit_ = fitKey;
    }
    return cachedHeight_;
}

float Text::GetPreferredSize(int axis) const {
    // The getter is const but refreshes the cached layouts, hence the cast.
    auto* self = const_cast<Text*>(this);
    return axis == 0 ? self->preferredWidth() : self->preferredHeight();
}

int Text::missingGlyphs() { return Unwrapped().missing; }

float Text::RasterScale() const {
    Canvas* root = nullptr;
    // The walk goes on to the top and overwrites root on the way, so the outermost enabled canvas
    // decides the scale.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (RectTransform* rt = RectTransform::Of(t->gameObject()))
            for (Canvas* c : rt->parts().canvases)
                if (c->enabled() && !c->IsDestroying()) root = c;
    if (!root) return 1.0f;
    return root->renderMode == RenderMode::WorldSpace ? 1.0f : root->scaleFactor();
}

// Tells of changes from outside the text: an atlas that started over, another canvas scale or a
// new font chain. Changes to the text itself go through SetVerticesDirty.
bool Text::MeshStale() const {
    return FontLibrary::Atlas().generation() != builtGeneration_ || RasterScale() != builtScale_ ||
           FontLibrary::Generation() != fontGeneration_;
}

void Text::BuildMesh(const Rect& rect, std::vector<MeshPart>& parts) {
    EnsureDecoded();
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0 ? rect.width : 0;
    // Holds what the size and the line breaks depend on; text, base size and fonts are in
    // revision_. Something new that affects wrapping has to join the key, or an outdated layout_
    // is reused.
    LayoutKey key{revision_,         rect.width,        rect.height, resizeTextForBestFit,
                  resizeTextMinSize, resizeTextMaxSize, lineSpacing, static_cast<int>(horizontalOverflow)};
    bool reuse = key == layoutKey_;
    layoutKey_ = key;
    int size = reuse ? appliedSize_ : fontSize_;
    if (!reuse && !resizeTextForBestFit) {
        const TextLayout& one = Unwrapped();
        if (wrap <= 0 || one.width <= wrap)
            layout_ = one;  // it fits on its lines as shaped
        else
            layout_.Build(codepoints_, static_cast<float>(size), wrap, lineSpacing);
    }
    if (resizeTextForBestFit && !reuse) {
        // The largest size in range whose layout fits the rect. Most texts fit at the largest size, so
        // that one is tried first; the search keeps the best layout it built instead of building it again.
        // A size that has to cut a word in two, or leaves one character alone on the last line, is no fit
        // while a smaller one breaks well ("Nutzungsvereinbarun" over "g"); only when none does is it taken.
        bool wholeWords = true;
        auto fits = [&](const TextLayout& l) {
            return l.height <= rect.height + 0.01f && (wrap > 0 || l.width <= rect.width + 0.01f) &&
                   !(wholeWords && (l.brokeWord || l.orphan));
        };
        const int lo0 = std::max(1, resizeTextMinSize), hi0 = std::max(lo0, resizeTextMaxSize);
        int best = lo0;
        bool have = false;
        TextLayout trial;
        for (int pass = 0; pass < 2 && !have; ++pass) {
            wholeWords = pass == 0;
            int lo = lo0, hi = hi0;
            trial.Build(codepoints_, static_cast<float>(hi), wrap, lineSpacing);
            if (fits(trial)) {
                best = hi;
                have = true;
                std::swap(layout_, trial);
                break;
            }
            if (wholeWords && !trial.brokeWord && !trial.orphan)
                continue;  // too tall for another reason: the usual search
            --hi;
            // Halves the range below the size that failed, moving up after a fit. With 10 to 19
            // left and 15 the largest that fits: 14 fits, 17 does not, 15 fits, 16 does not, and
            // best stays 15.
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                trial.Build(codepoints_, static_cast<float>(mid), wrap, lineSpacing);
                if (fits(trial)) {
                    best = mid;
                    have = true;
                    std::swap(layout_, trial);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        // Nothing fits: the smallest size, overflowing.
        if (!have) layout_.Build(codepoints_, static_cast<float>(best), wrap, lineSpacing);
        size = best;
    }
    // Kept for the reuse case, where the search is skipped but the size it found is still needed
    // to place the glyphs.
    appliedSize_ = size;
    size_t lineCount = layout_.lines.size();
    if (verticalOverflow == VerticalWrapMode::Truncate && lineCount > 1) {
        // Whole lines only, but always the first one.
        float advanceY = FontLibrary::LineHeight(static_cast<float>(size)) * lineSpacing;
        float desc = FontLibrary::Descent(static_cast<float>(size));
        // The negated baseline plus the descent is how deep a line reaches. With baselines -10,
        // -22, -34, descent 3 and a rect 30 high, the depths are 13, 25 and 37, so two lines stay.
        while (lineCount > 1 && -layout_.lines[lineCount - 1].baseline + desc > rect.height + 0.01f)
            --lineCount;
        (void)advanceY;
    }
    float blockHeight = layout_.height;
    // Recomputed from the last line kept, so that middle and lower alignment place the visible
    // lines rather than the full text.
    if (lineCount < layout_.lines.size() && lineCount > 0)
        blockHeight = -layout_.lines[lineCount - 1].baseline + FontLibrary::Descent(static_cast<float>(size));
    int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.center().y + blockHeight * 0.5f
                           : rect.y + blockHeight;

    float scale = RasterScale();
    builtScale_ = scale;
    // Glyphs are asked for at whole pixel sizes, and unitsPerPixel scales them back. Size 15 at
    // scale 1.5 is 22.5, rounded to 23, and 15 / 23 = 0.652 units per pixel. The minimum of 1
    // prevents a division by zero.
    int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    float unitsPerPixel = static_cast<float>(size) / px;
    // Fetching a glyph can make the atlas start over, which leaves quads already built pointing at
    // old images. The generation before and after shows it, and the mesh is then built once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        parts.clear();
        uint64_t generation = FontLibrary::Atlas().generation();
        for (size_t li = 0; li < lineCount; ++li) {
            const TextLayout::Line& line = layout_.lines[li];
            float left = column == 0   ? rect.x
                         : column == 1 ? rect.center().x - line.width * 0.5f
                                       : rect.xMax() - line.width;
            for (size_t k = line.first; k < line.first + line.count; ++k) {
                const TextLayout::Glyph& g = layout_.glyphs[k];
                const GlyphImage* img = FontLibrary::Glyph(g.face, g.glyph, px);
                if (!img || !img->page) continue;
                // Looked up afresh for each glyph, because emplace_back can move the parts and a
                // kept pointer would dangle.
                MeshPart* part = nullptr;
                for (auto& p : parts)
                    if (p.texture == img->page) part = &p;
                if (!part) {
                    parts.emplace_back();
                    part = &parts.back();
                    part->texture = img->page;
                    part->vertices.reserve(layout_.glyphs.size() * 4);
                    part->indices.reserve(layout_.glyphs.size() * 6);
                }
                float x0 = left + g.x + img->left * unitsPerPixel;
                float y1 = top + g.y + img->top * unitsPerPixel;
                Vec2 lo(x0, y1 - img->height * unitsPerPixel), hi(x0 + img->width * unitsPerPixel, y1);
                // The glyph's index leads back to its character. A colour tag replaces color()
                // outright, alpha included.
                int ci = g.index < colorOf_.size() ? colorOf_[g.index] : -1;
                AddQuad(*part, lo, hi, img->uvMin, img->uvMax, ci >= 0 ? colors_[ci] : color());
            }
        }
        builtGeneration_ = FontLibrary::Atlas().generation();
        if (builtGeneration_ == generation) break;  // else the atlas started over mid-way: build again
    }
}

void Text::Load(FieldReader& f) {
    Graphic::Load(f);
    SetText(f.String("text", text_));
    // Glyphs are rasterised at these sizes: a few hundred pixels is already far above any use.
    SetFontSize(f.Int("fontSize", fontSize_, 0, 1000));
    if (f.Has("alignment")) {
        std::string a = f.String("alignment");
        if (!ParseTextAnchor(a, alignment_)) f.BadValue("alignment", "unknown anchor '" + a + "'");
    }
    horizontalOverflow = f.String("horizontalOverflow", "Wrap") == "Overflow" ? HorizontalWrapMode::Overflow
                                                                              : HorizontalWrapMode::Wrap;
    verticalOverflow = f.String("verticalOverflow", "Overflow") == "Truncate" ? VerticalWrapMode::Truncate
                                                                              : VerticalWrapMode::Overflow;
    lineSpacing = f.Float("lineSpacing", lineSpacing, -100.0f, 100.0f);
    resizeTextForBestFit = f.Bool("resizeTextForBestFit", resizeTextForBestFit);
    supportRichText = f.Bool("supportRichText", supportRichText);
    resizeTextMinSize = f.Int("resizeTextMinSize", resizeTextMinSize, 0, 1000);
    resizeTextMaxSize = f.Int("resizeTextMaxSize", resizeTextMaxSize, 0, 1000);
    f.Raw("font");       // one fallback chain serves every text
    f.Raw("fontStyle");  // styles are not drawn
    // Several fields above were written directly, without a setter that would raise the revision.
    ++revision_;
    SetVerticesDirty();
}

}  // namespace engine::ui
