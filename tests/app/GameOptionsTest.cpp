#include <gtest/gtest.h>

#include "app/GameOptions.h"

TEST(GameOptionsTest, ReadsEveryFlag) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(
        ParseGameOptions({"--headless", "--frames", "12", "--fixed-dt", "0.02", "--seed", "9", "--data-dir",
                          "/tmp/x", "--assets", "a", "--log-level", "WARNING", "--lang", "ja"},
                         o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 12);
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
    EXPECT_EQ(*o.seed, 9u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
    EXPECT_EQ(o.lang, "ja");
}

TEST(GameOptionsTest, RefusesBadFlagsAndValuesWithOneLine) {
    const std::vector<std::vector<std::string>> bad{
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--seconds", "nan"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "2"},
        {"--seed", "-3"},
        {"--log-level", "loud"},
        {"--bogus"},
        {"--data-dir", ""},
        {"--frames", "3", "--seconds", "1"},
        {"--frames", "1e3"},
        {"--lang", "klingon"},
        {"--lang"},
        {"--window", "540"},
        {"--window", "0x960"},
        {"--window", "540x-1"},
        {"--window", "99999x10"},
        {"--window", "540x960x2"},
        {"--screenshot", ""},
        {"--at-frame", "0"},
        {"--at-frame", "5"},
        {"--headless", "--screenshot", "a.png"},
    };
    for (const auto& args : bad) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(ParseGameOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(GameOptionsTest, WindowAndScreenshot) {
    GameOptions o;
    std::string error;
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    ASSERT_TRUE(ParseGameOptions({"--window", "720X1280", "--screenshot", "/tmp/s.png", "--at-frame", "30"},
                                 o, error))
        << error;
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    EXPECT_EQ(*o.atFrame, 30);
}

TEST(GameOptionsTest, FpsTakesOneToAThousandFramesASecond) {
    GameOptions o;
    std::string error;
    EXPECT_FALSE(o.fps);
    ASSERT_TRUE(ParseGameOptions({"--fps", "144"}, o, error)) << error;
    EXPECT_EQ(*o.fps, 144);
    for (const char* bad : {"0", "1001", "-60", "60.5", "fast", ""}) {
        GameOptions p;
        EXPECT_FALSE(ParseGameOptions({"--fps", bad}, p, error)) << bad;
        EXPECT_NE(error.find("--fps"), std::string::npos);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
