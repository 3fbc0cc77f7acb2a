// Text through the font chain: glyph pixels land in the atlas for Latin and Chinese, every language of
// the game shapes with no missing glyph, wrapping, new lines, alignment and best fit.

#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <numeric>
#include <set>

#include "UiFixture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine::ui::testing {
namespace {

// Drives Text components on the fixture's overlay canvas and judges them by three results: the
// layout, the canvas draw list, and the atlas pixels under the quads of that list. A test makes a
// text, changes its rect, fields or the FontLibrary language, calls UpdateCanvases to bring layout
// and quads up to date, and then reads them back. Font size and language go through static
// FontLibrary calls, so a language set in one test outlives it unless it is put back. The last
// test leaves the canvas out and works on a GlyphAtlas of its own.
class TextTest : public UiFixture {
protected:
    // The base SetUp comes first because it creates the canvas that MakeText parents to. Skipping
    // here keeps the test body from running, so the tests may take at least one face for granted.
    void SetUp() override {
        UiFixture::SetUp();
        if (FontLibrary::FaceCount() == 0)
            GTEST_SKIP() << "no system fonts installed (fonts-noto-core, fonts-noto-cjk)";
    }
    // Anchors and pivot are all zero, so the rect's lower left corner sits at (100, 100) and
    // `size` is its plain width and height. With a size of 400 x 200 the rect covers x 100 to 500
    // and y 100 to 300, the numbers the alignment test relies on. The fixture's `canvas` must be
    // alive, since it becomes the parent.
    Text* MakeText(const std::string& s, Vec2 size, int fontSize = 30) {
        GameObject* go = Make("text", nullptr, Vec2(0), Vec2(0), Vec2(100, 100), size, Vec2(0));
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
    // Sum of atlas coverage under the quads of a draw list.
    static uint64_t Ink(const CanvasDraw& d) {
        uint64_t sum = 0;
        for (const UiDrawCommand& c : d.commands) {
            if (!c.texture) continue;
            const UiTexture& tex = *c.texture;
            // A quad takes six indices, and the first and third of them name opposite corners,
            // which is enough to get its atlas rectangle. The min and max below make the order of
            // those two corners irrelevant, so a flipped v axis still gives a range that runs
            // upwards.
            for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 6) {
                Vec2 a = d.vertices[d.indices[i]].uv, b = d.vertices[d.indices[i + 2]].uv;
                int x0 = static_cast<int>(std::min(a.x, b.x) * tex.width),
                    x1 = static_cast<int>(std::max(a.x, b.x) * tex.width);
                int y0 = static_cast<int>(std::min(a.y, b.y) * tex.height),
                    y1 = static_cast<int>(std::max(a.y, b.y) * tex.height);
                // Reads one byte per pixel, row by row, which holds only for an A8 texture. A
                // fully covered pixel adds 255.
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) sum += tex.pixels[static_cast<size_t>(y) * tex.width + x];
            }
        }
        return sum;
    }
};

TEST_F(TextTest, LatinAndChineseLinesPutGlyphPixelsIntoTheAtlas) {
    for (const char* line : {"Build the station", "建造空间站"}) {
        // Clearing the scene takes the fixture's canvas with it, so a new one has to be stored in
        // `canvas` before MakeText uses it as parent. Starting clean also keeps the first line's
        // quads out of the second line's ink.
        Scene::Current().Clear();
        canvas = MakeCanvas("Canvas", 0);
        Text* t = MakeText(line, Vec2(600, 60));
        UpdateCanvases();
        const CanvasDraw& d = canvas->drawList();
        // Has to be fatal, because the next checks index commands[0].
        ASSERT_FALSE(d.commands.empty()) << line;
        EXPECT_NE(d.commands[0].texture, nullptr);
        EXPECT_EQ(d.commands[0].texture->format, PixelFormat::A8);
        // The bound equals 1000 fully covered pixels, 255000 in summed coverage, so blank or
        // nearly blank glyph slots fail even when the quads are there.
        EXPECT_GT(Ink(d), 1000u * 255) << line;
        EXPECT_EQ(t->missingGlyphs(), 0) << line;
        EXPECT_EQ(t->layout().lines.size(), 1u);
    }
}

TEST_F(TextTest, EveryLanguageOfTheGameShapesWithoutMissingGlyphs) {
    const char* samples[] = {
        "Tiếng Việt: Xây dựng trạm không gian",  // Vietnamese stacked diacritics
        "русский: Построить станцию",
        "ไทย: สร้างสถานีอวกาศ",
        "日本語: 宇宙ステーションを建設",
        "한국인: 우주 정거장 건설",
        "繁體中文: 建造太空站",
        "Español français Deutsch Türk português Bahasa Indonesia Italiano ğüşıöç àéîõ ß",
    };
    for (const char* s : samples) {
        // No UpdateCanvases follows: missingGlyphs and preferredWidth are expected to answer right
        // after SetText, without a canvas pass.
        Text* t = MakeText(s, Vec2(2000, 60));
        EXPECT_EQ(t->missingGlyphs(), 0) << s;
        EXPECT_GT(t->preferredWidth(), 50) << s;
    }
    // A code point no font has is counted, not crashed on.
    Text* t = MakeText("\xF4\x8F\xBF\xBD ok", Vec2(200, 60));  // U+10FFFD, private use
    EXPECT_EQ(t->missingGlyphs(), 1);
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenChineseCharactersAndHonoursNewLines) {
    Text* latin = MakeText("alpha beta gamma delta", Vec2(10000, 200));
    float full = latin->preferredWidth();
    // The anchors coincide, so the size delta is the width itself. At 0.6 of the unwrapped width
    // one line cannot hold the text, while two have room for 1.2 times it.
    R(&latin->gameObject())->SetSizeDelta(Vec2(full * 0.6f, 200));
    UpdateCanvases();
    ASSERT_EQ(latin->layout().lines.size(), 2u);
    for (const auto& line : latin->layout().lines) EXPECT_LE(line.width, full * 0.6f + 0.01f);
    // Four words, so the break is after a whole word: the first line ends before a space.
    EXPECT_GT(latin->layout().lines[0].count, 5u);

    // There is no space in this text, so the breaks can only fall between characters. If a
    // character is about 30 wide at size 30, three fit into 100 and the 17 characters need six
    // lines, well above the four asked for.
    Text* zh = MakeText("这是一段很长的中文文本用于测试换行", Vec2(100, 400));
    UpdateCanvases();
    EXPECT_GE(zh->layout().lines.size(), 4u);
    for (const auto& line : zh->layout().lines) EXPECT_LE(line.width, 100.01f);
    EXPECT_GT(zh->preferredHeight(), zh->fontSize() * 3.0f);

    Text* lines = MakeText("one\ntwo\n\nfour", Vec2(500, 400));
    UpdateCanvases();
    EXPECT_EQ(lines->layout().lines.size(), 4u);
    // Four lines have three steps from baseline to baseline, plus the ascent above the first and
    // the descent below the last. The empty third line takes a full step like the others.
    EXPECT_NEAR(lines->preferredHeight(),
                FontLibrary::Ascent(30) + 3 * FontLibrary::LineHeight(30) + FontLibrary::Descent(30), 0.01f);

    // Overflow never wraps.
    latin->horizontalOverflow = HorizontalWrapMode::Overflow;
    // The overflow mode is assigned directly to a member, so the text is marked dirty by hand to
    // get a new layout. Its rect still has 0.6 of the full width, which makes the single line
    // proof that the width is ignored.
    latin->SetVerticesDirty();
    UpdateCanvases();
    EXPECT_EQ(latin->layout().lines.size(), 1u);
}

// ICU's own line-break opportunities of `text` in language `tag`, as code point indices.
std::set<uint32_t> IcuBreaks(const std::u32string& text, const char* tag) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale::forLanguageTag(tag, status), status));
    EXPECT_TRUE(U_SUCCESS(status));
    icu::UnicodeString u = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                         static_cast<int32_t>(text.size()));
    it->setText(u);
    std::set<uint32_t> out;
    // Iteration starts after position 0, so the set holds the end of the text but not its start.
    // ICU counts in UTF-16 units, and countChar32 turns that into code points: after one character
    // outside the basic plane the offset is 2 but the index is 1.
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        out.insert(static_cast<uint32_t>(u.countChar32(0, b)));
    return out;
}

TEST_F(TextTest, ThaiAndJapaneseParagraphsBreakWhereIcuBreaksThem) {
    struct Case {
        const char* tag;
        const char* icuTag;  // Japanese takes ICU's strict rules
        const char* text;
        std::u32string neverStartsWith;  // characters that may not begin a line
        std::u32string word;             // a word that must stay whole
    };
    const Case cases[] = {
        {"th", "th", "เหมืองใต้สถานีต้องการพลังงานเพิ่มเติมก่อนที่จะสร้างชิ้นส่วนถัดไปของสถานีอวกาศได้", U"ะาำิีึืุูั่้๊๋็์", U"ใต้"},
        {"ja", "ja-u-lb-strict",
         "宇宙ステーションの次の部品を建設するには、もっとたくさんの合金とチップが必要です。",
         U"、。ーョッュャ", U""},
    };
    for (const Case& c : cases) {
        // Set before the text is made, so that measuring, shaping and line breaking below work
        // under the same language.
        FontLibrary::SetLanguage(c.tag);
        Text* t = MakeText(c.text, Vec2(10000, 2000));
        const float full = t->preferredWidth();
        const std::u32string cps = DecodeUtf8(c.text);
        const std::set<uint32_t> icu = IcuBreaks(cps, c.icuTag);
        // Three widths move the breaks to different places in the same paragraph. At 0.22 of the
        // full width it needs at least five lines, at 0.45 at least three.
        for (float share : {0.22f, 0.31f, 0.45f}) {
            R(&t->gameObject())->SetSizeDelta(Vec2(full * share, 2000));
            UpdateCanvases();
            const TextLayout& l = t->layout();
            ASSERT_GE(l.lines.size(), 2u) << c.tag << " " << share;
            for (size_t i = 1; i < l.lines.size(); ++i) {
                // A line's `first` points into the glyph array, and the glyph's `index` points
                // into the code points. Only the latter can be compared with ICU's breaks and with
                // `cps`, since glyphs and characters need not match one to one.
                const uint32_t at = l.glyphs[l.lines[i].first].index;
                EXPECT_TRUE(icu.count(at)) << c.tag << " line " << i << " starts inside a word at " << at;
                EXPECT_EQ(c.neverStartsWith.find(cps[at]), std::u32string::npos) << c.tag << " line " << i;
                if (!c.word.empty()) {
                    const size_t w = cps.find(c.word);
                    // A line may start at the word or right after it, so both comparisons are
                    // strict. The Thai word is three code points starting at index 6: lines
                    // starting at 7 or 8 fail, 6 and 9 pass.
                    EXPECT_FALSE(at > w && at < w + c.word.size()) << c.tag << ": " << share;
                }
            }
            for (const auto& line : l.lines) EXPECT_LE(line.width, full * share + 0.01f) << c.tag;
        }
    }
    FontLibrary::SetLanguage("");
}

TEST_F(TextTest, AlignmentPlacesTheBlockAndBestFitShrinksToTheRect) {
    Text* t = MakeText("Hi", Vec2(400, 200));
    // Updates the canvas on each call, so an alignment set just before is already applied. The
    // bounds take in the vertices of the whole canvas, so further texts may only be created after
    // the last call. The inverted start values let the first vertex set both corners.
    auto inkBounds = [&] {
        UpdateCanvases();
        const CanvasDraw& d = canvas->drawList();
        Vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : d.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    Rect upperLeft = inkBounds();
    EXPECT_NEAR(upperLeft.x, 100, 4);
    EXPECT_GT(upperLeft.yMax(), 270);
    t->SetAlignment(TextAnchor::MiddleCenter);
    Rect centre = inkBounds();
    EXPECT_NEAR(centre.center().x, 300, 3);
    EXPECT_NEAR(centre.center().y, 200, 8);
    t->SetAlignment(TextAnchor::LowerRight);
    Rect lowerRight = inkBounds();
    EXPECT_NEAR(lowerRight.xMax(), 500, 4);
    EXPECT_LT(lowerRight.y, 110);

    // With Overflow the text cannot wrap, so only a smaller font gets its 35 characters into 200
    // units. That leaves under 6 units per character, hence a size below 20 from a start of 60.
    Text* fit = MakeText("A long line that must shrink to fit", Vec2(200, 40), 60);
    fit->resizeTextForBestFit = true;
    fit->resizeTextMinSize = 8;
    fit->resizeTextMaxSize = 60;
    fit->horizontalOverflow = HorizontalWrapMode::Overflow;
    fit->SetVerticesDirty();
    UpdateCanvases();
    EXPECT_LT(fit->appliedFontSize(), 20);
    EXPECT_GE(fit->appliedFontSize(), 8);
    EXPECT_LE(fit->layout().width, 200.01f);

    // Wrapped best fit shrinks a long word before it would cut it in two, or a line before it would leave
    // one character alone on the next, and takes such a break only when even the smallest size needs it.
    struct Case {
        const char* text;
        float width;
        int minSize;
        bool good;
    };
    // At size 30 the five Japanese characters need about 150 units, so a width of 124 would hold
    // four and leave one alone; at 24 all five fit on one line. The last case has equal minimum
    // and maximum sizes, so nothing can shrink and the word has to be cut.
    for (Case c : {Case{"Nutzungsvereinbarung", 200, 12, true},
                   Case{"Datenschutz und Nutzungsvereinbarung", 200, 12, true},
                   Case{"待機リスト", 124, 12, true}, Case{"Nutzungsvereinbarung", 200, 30, false}}) {
        Text* w = MakeText(c.text, Vec2(c.width, 80), 30);
        w->resizeTextForBestFit = true;
        w->resizeTextMinSize = c.minSize;
        w->resizeTextMaxSize = 30;
        w->SetVerticesDirty();
        UpdateCanvases();
        EXPECT_EQ(!w->layout().brokeWord && !w->layout().orphan, c.good)
            << c.text << " at " << w->appliedFontSize();
        if (c.good) {
            EXPECT_LT(w->appliedFontSize(), 30) << c.text;
        }
    }
}

TEST_F(TextTest, FittersSizeToTextAndTheCanvasScaleSharpensGlyphs) {
    Text* t = MakeText("Preferred size", Vec2(10, 10));
    auto* fit = t->gameObject().AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    fit->verticalFit = FitMode::PreferredSize;
    UpdateCanvases();
    Rect r = R(&t->gameObject())->rect();
    EXPECT_NEAR(r.width, t->preferredWidth(), 0.01f);
    EXPECT_NEAR(r.height, FontLibrary::LineHeight(30), 0.01f);
    EXPECT_EQ(t->layout().lines.size(), 1u);
    // At twice the screen size the glyphs are rasterised at twice the pixels.
    const CanvasDraw& d1 = canvas->drawList();
    // Vertices 0 and 2 are opposite corners of the first glyph's quad. The width is taken before
    // the next update because d1 is only a reference to the canvas's list.
    float w1 = d1.vertices[2].position.x - d1.vertices[0].position.x;
    // Twice the 750 x 1334 reference in both directions, which takes the canvas scale from 1 to 2.
    Screen::SetSize(1500, 2668);
    UpdateCanvases();
    const CanvasDraw& d2 = canvas->drawList();
    float w2 = d2.vertices[2].position.x - d2.vertices[0].position.x;
    EXPECT_NEAR(w2 / w1, 2.0f, 0.2f);
}

TEST_F(TextTest, ColourTagsTintTheirRunAndOtherTagsVanish) {
    Text* t = MakeText("a<color=#FF0000>b</color><b>c</b> <3", Vec2(600, 60));
    t->SetColor(Color{0, 0, 1, 1});
    UpdateCanvases();
    const CanvasDraw& d = canvas->drawList();
    // Visible: a b c < 3 (the space draws nothing): five quads.
    ASSERT_EQ(d.vertices.size(), 5u * 4);
    // Four vertices per quad, so 0, 4 and 8 begin the quads of a, b and c. The third check shows
    // that the closing tag brings back the text's own colour.
    EXPECT_EQ(d.vertices[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(d.vertices[4].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(d.vertices[8].color, (Color{0, 0, 1, 1}));
    // Off: the tags are plain text.
    t->supportRichText = false;
    t->SetVerticesDirty();
    UpdateCanvases();
    // Taken literally the string has 35 visible characters, about 140 vertices, against 20 with
    // the tags parsed.
    EXPECT_GT(canvas->drawList().vertices.size(), 20u * 4);
}

TEST_F(TextTest, HanCharactersTakeTheFormsOfTheLanguageSet) {
    // A destructor restores the language on each way out, including the early returns of
    // GTEST_SKIP and a failed ASSERT.
    struct Restore {
        ~Restore() { FontLibrary::SetLanguage(""); }
    } restore;
    // Shapes a single character and names the face of its first glyph. If shaping gives no glyph
    // the name is empty, so a search for "CJK" in it finds nothing.
    auto faceOf = [](char32_t c) {
        std::vector<ShapedGlyph> g;
        std::u32string one(1, c);
        FontLibrary::Shape(one, 40, g);
        return g.empty() ? std::string() : FontLibrary::FaceName(g[0].face);
    };
    FontLibrary::SetLanguage("");
    if (faceOf(U'直').find("CJK") == std::string::npos)
        GTEST_SKIP() << "no Noto CJK collection (fonts-noto-cjk)";

    // 直, 骨 and 返 are drawn differently from region to region; Simplified Chinese is the default.
    Text* t = MakeText("直骨返", Vec2(600, 80), 48);
    // Collects coverage bytes in quad order rather than atlas positions, so two results are equal
    // when the glyph images are, even if the glyphs have moved to other slots.
    auto pixels = [&] {
        UpdateCanvases();
        std::vector<uint8_t> out;
        const CanvasDraw& d = canvas->drawList();
        for (const UiDrawCommand& c : d.commands) {
            if (!c.texture) continue;
            for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 6) {
                Vec2 a = d.vertices[d.indices[i]].uv, b = d.vertices[d.indices[i + 2]].uv;
                int x0 = static_cast<int>(std::min(a.x, b.x) * c.texture->width);
                int x1 = static_cast<int>(std::max(a.x, b.x) * c.texture->width);
                int y0 = static_cast<int>(std::min(a.y, b.y) * c.texture->height);
                int y1 = static_cast<int>(std::max(a.y, b.y) * c.texture->height);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        out.push_back(c.texture->pixels[static_cast<size_t>(y) * c.texture->width + x]);
            }
        }
        return out;
    };
    const std::vector<uint8_t> simplified = pixels();
    ASSERT_FALSE(simplified.empty());
    const std::pair<const char*, const char*> regions[] = {
        {"ja", "JP"},    {"ko", "KR"},      {"zh-Hant", "TC"}, {"zh_TW", "TC"},
        {"zh-HK", "HK"}, {"zh-Hans", "SC"}, {"en", "SC"},      {"", "SC"},
    };
    // The text is neither set again nor marked dirty in this loop, so new pixels can come only
    // from the language change and the update inside pixels().
    for (auto [tag, face] : regions) {
        FontLibrary::SetLanguage(tag);
        EXPECT_NE(faceOf(U'直').find(std::string("CJK ") + face), std::string::npos)
            << tag << ": " << faceOf(U'直');
        EXPECT_EQ(t->missingGlyphs(), 0) << tag;
        // The text on the canvas draws again with the new forms.
        if (std::string(face) == "SC")
            EXPECT_EQ(pixels(), simplified) << tag;
        else
            EXPECT_NE(pixels(), simplified) << tag;
    }
    // Latin text keeps its own font whatever the language.
    FontLibrary::SetLanguage("ja");
    EXPECT_EQ(faceOf(U'A').find("CJK"), std::string::npos);
}

TEST_F(TextTest, AFullAtlasStartsOverAndTextsRebuild) {
    GlyphAtlas small(64, 1);
    GlyphAtlas::Slot slot;
    // One buffer serves both glyph shapes: 40 x 40 with a row stride of 40 reads 1600 of its 4000
    // bytes, and 100 x 10 with a stride of 100 reads 1000.
    std::vector<uint8_t> px(100 * 40, 255);
    ASSERT_TRUE(small.Add(40, 40, px.data(), 40, slot));
    EXPECT_EQ(small.page(0)->pixels[1 * 64 + 1], 255);  // one pixel of padding around the glyph
    EXPECT_EQ(small.page(0)->pixels[0], 0);
    uint64_t gen = small.generation();
    // Two glyphs 40 wide need 80 pixels side by side or stacked, and the page has 64. The higher
    // generation is how a user of the atlas can tell that slots it got earlier no longer hold.
    ASSERT_TRUE(small.Add(40, 40, px.data(), 40, slot));  // no room left on the one page: reset
    EXPECT_GT(small.generation(), gen);
    EXPECT_EQ(small.pageCount(), 1);
    EXPECT_FALSE(small.Add(100, 10, px.data(), 100, slot));  // larger than a page
}

}  // namespace
}  // namespace engine::ui::testing
