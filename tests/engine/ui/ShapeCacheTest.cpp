// Kept shaped runs: least recently used go first past the budget, a new font chain empties them, and a
// text shaped through the cache is exactly what shaping it afresh gives, across languages and evictions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/ShapeCache.h"

namespace engine::ui::testing {
namespace {

std::vector<ShapedGlyph> Glyphs(uint32_t glyph, size_t n) {
    std::vector<ShapedGlyph> r(n);
    for (auto& g : r) g.glyph = glyph;
    return r;
}

bool Same(const std::vector<ShapedGlyph>& a, const std::vector<ShapedGlyph>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].face != b[i].face || a[i].glyph != b[i].glyph || a[i].x != b[i].x || a[i].y != b[i].y ||
            a[i].advance != b[i].advance || a[i].cluster != b[i].cluster)
            return false;
    return true;
}

TEST(ShapeCache, EvictsTheLeastRecentlyUsedPastItsBudgetAndForgetsAnOlderChain) {
    // Each run costs its glyphs + 8 (+ a quarter of its text): 10 glyphs of "ab" cost 18.
    ShapeCache cache(40);
    cache.Put(1, U"ab", 20, Glyphs(1, 10));
    cache.Put(1, U"cd", 20, Glyphs(2, 10));
    ASSERT_NE(cache.Find(1, U"ab", 20), nullptr);  // "ab" is now the most recent
    cache.Put(1, U"ef", 20, Glyphs(3, 10));        // over 40: "cd" goes
    EXPECT_EQ(cache.Find(1, U"cd", 20), nullptr);
    ASSERT_NE(cache.Find(1, U"ab", 20), nullptr);
    EXPECT_EQ((*cache.Find(1, U"ab", 20))[0].glyph, 1u);
    EXPECT_LE(cache.cost(), cache.budget());

    // The size is part of the key; putting a key again replaces its run.
    EXPECT_EQ(cache.Find(1, U"ab", 21), nullptr);
    cache.Put(1, U"ab", 20, Glyphs(9, 2));
    EXPECT_EQ(cache.Find(1, U"ab", 20)->size(), 2u);
    EXPECT_EQ(cache.entries(), 2u);

    // Another chain generation: nothing of the old one is handed out.
    EXPECT_EQ(cache.Find(2, U"ab", 20), nullptr);
    EXPECT_EQ(cache.entries(), 0u);

    // A run larger than the whole budget stays until the next one; budget 0 keeps nothing.
    cache.Put(2, U"big", 20, Glyphs(4, 100));
    EXPECT_NE(cache.Find(2, U"big", 20), nullptr);
    cache.Put(2, U"small", 20, Glyphs(5, 1));
    EXPECT_EQ(cache.Find(2, U"big", 20), nullptr);
    cache.SetBudget(0);
    cache.Put(2, U"x", 20, Glyphs(6, 1));
    EXPECT_EQ(cache.Find(2, U"x", 20), nullptr);
    EXPECT_EQ(cache.entries(), 0u);
}

class ShapeCacheFonts : public ::testing::Test {
protected:
    void SetUp() override {
        budget_ = FontLibrary::ShapeRuns().budget();
        if (FontLibrary::FaceCount() == 0) GTEST_SKIP() << "no system fonts installed";
    }
    void TearDown() override {
        FontLibrary::ShapeRuns().SetBudget(budget_);
        FontLibrary::SetLanguage("");
    }
    static std::vector<ShapedGlyph> Shape(const std::u32string& text, float size) {
        std::vector<ShapedGlyph> out;
        FontLibrary::Shape(text, size, out);
        return out;
    }
    // Shaped with the cache off.
    static std::vector<ShapedGlyph> Fresh(const std::u32string& text, float size) {
        ShapeCache& c = FontLibrary::ShapeRuns();
        size_t b = c.budget();
        c.SetBudget(0);
        auto out = Shape(text, size);
        c.SetBudget(b);
        return out;
    }
    size_t budget_ = 0;
};

TEST_F(ShapeCacheFonts, CachedRunsAreTheFreshOnesThroughEvictionsAndLanguageChanges) {
    const std::vector<std::u32string> texts = {
        DecodeUtf8("Build"),
        DecodeUtf8("Under Construction"),
        DecodeUtf8("12/20"),
        DecodeUtf8("建造空间站"),
        DecodeUtf8("กำลังก่อสร้าง"),
        DecodeUtf8("Xây dựng"),
        DecodeUtf8("Need to unlock the previous items"),
    };
    const float sizes[] = {20, 24, 28.5f};
    std::vector<std::vector<ShapedGlyph>> want;
    for (const auto& t : texts)
        for (float s : sizes) want.push_back(Fresh(t, s));

    // A budget of a few runs: the second and third rounds hit, miss and evict in turn.
    FontLibrary::ShapeRuns().SetBudget(60);
    FontLibrary::ShapeRuns().Clear();
    for (int round = 0; round < 3; ++round) {
        size_t k = 0;
        for (const auto& t : texts)
            for (float s : sizes) {
                EXPECT_TRUE(Same(Shape(t, s), want[k])) << "round " << round << ", text " << k / 3;
                // Twice in a row: the second is a hit and must be the same.
                EXPECT_TRUE(Same(Shape(t, s), want[k])) << "hit, text " << k / 3;
                ++k;
            }
    }
    EXPECT_GT(FontLibrary::ShapeRuns().hits, 0u);
    EXPECT_LE(FontLibrary::ShapeRuns().cost(), 60u + 64u);

    // Another language picks other Han forms: what was kept for the old one is not handed out.
    FontLibrary::ShapeRuns().SetBudget(budget_);
    const std::u32string han = DecodeUtf8("直骨返");
    FontLibrary::SetLanguage("zh-Hans");
    std::vector<ShapedGlyph> hans = Shape(han, 40);
    ASSERT_TRUE(Same(Shape(han, 40), hans));
    FontLibrary::SetLanguage("ja");
    std::vector<ShapedGlyph> ja = Shape(han, 40);
    EXPECT_TRUE(Same(ja, Fresh(han, 40)));
    if (FontLibrary::FaceName(hans[0].face).find("CJK") != std::string::npos) {
        EXPECT_FALSE(Same(ja, hans)) << "Japanese forms come from another face of the collection";
    }

    // Another font chain: runs shaped with the old faces are gone too.
    std::vector<ShapedGlyph> latin = Shape(texts[0], 30);
    FontLibrary::SetSearchList({{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}});
    if (FontLibrary::FaceCount() > 0) {
        std::vector<ShapedGlyph> dejavu = Shape(texts[0], 30);
        EXPECT_TRUE(Same(dejavu, Fresh(texts[0], 30)));
        EXPECT_FALSE(Same(dejavu, latin)) << "DejaVu's advances differ from Noto's";
    }
    FontLibrary::Reset();
}

}  // namespace
}  // namespace engine::ui::testing
