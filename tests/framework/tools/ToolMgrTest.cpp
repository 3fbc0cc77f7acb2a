/*
 * Checks the random range that includes its maximum and the conversion of hex text to colours,
 * including text that must be refused. Both go through the ToolMgr singleton, which is reset after
 * each test.
 */
#include "framework/tools/ToolMgr.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/TestLogCapture.h"

namespace {

class ToolMgrTest : public ::testing::Test {
protected:
    void TearDown() override { SingletonRegistry::ResetAllForTests(); }
};

TEST_F(ToolMgrTest, RangeWithMaxIncludesBothEnds) {
    engine::Random::Seed(7);
    ToolMgr& tools = ToolMgr::Instance();
    std::set<int> seen;
    // Two hundred draws from 0..1 are ample to show both ends, and the fixed seed gives the same
    // draws on each run.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(tools.RangeWithMax(3, 3), 3);
        seen.insert(tools.RangeWithMax(0, 1));
        int v = tools.RangeWithMax(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(ToolMgrTest, HexToColor) {
    struct Case {
        // Six digits give an opaque colour and eight add alpha. In the short forms each digit is
        // doubled, so A becomes AA, and a fourth digit is alpha. The hash is optional.
        const char* hex;
        engine::Color expected;
    } cases[] = {
        {"#457BFF", {0x45 / 255.0f, 0x7B / 255.0f, 1.0f, 1.0f}},
        {"#14C819", {0x14 / 255.0f, 0xC8 / 255.0f, 0x19 / 255.0f, 1.0f}},
        {"14c819", {0x14 / 255.0f, 0xC8 / 255.0f, 0x19 / 255.0f, 1.0f}},
        {"#FF000080", {1.0f, 0.0f, 0.0f, 0x80 / 255.0f}},
        {"#F0A", {1.0f, 0.0f, 0xAA / 255.0f, 1.0f}},
        {"#0000", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    TestLogCapture log;
    for (const Case& c : cases) {
        engine::Color got = ToolMgr::Instance().HexToColor(c.hex);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.hex;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.hex;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.hex;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.hex;
    }
    EXPECT_TRUE(log.errors.empty());
    // Refused text gives opaque white and one error. The last entry shows that a trailing blank is
    // not trimmed.
    for (const char* bad : {"", "#", "#12345", "#GG0000", "red", "#457BFF "}) {
        TestLogCapture one;
        EXPECT_EQ(ToolMgr::Instance().HexToColor(bad), (engine::Color{1, 1, 1, 1})) << bad;
        EXPECT_EQ(one.errors, std::vector<std::string>{"Hex " + std::string(bad) + " To Color Failed!"});
    }
}

}  // namespace
