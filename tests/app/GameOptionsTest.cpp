/*
 * Feeds argument lists to ParseGameOptions and checks the fields it fills in, or the single-line
 * error it gives when it refuses. The tables of bad command lines fix the limits from outside and
 * the accepting tests fix them from inside, so a change of range needs both sides changed. The
 * last two tests tie the help text down: one walks GameFlagNames and looks for an entry per flag,
 * the other compares GameHelp with the copy in the README.
 */
#include <gtest/gtest.h>

#include "app/GameOptions.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

// Covers only the flags given here; the window, screenshot, time-lapse, frame log, save, fps and
// ui-scale flags are read in tests further down. The assert on the parse matters, since optional
// fields are dereferenced right after it.
TEST(GameOptionsTest, ReadsEveryFlag) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({"--headless", "--frames", "12", "--fixed-dt", "0.02", "--seed", "9",
                                  "--data-dir", "/tmp/x", "--assets", "a", "--log-level", "WARNING", "--lang",
                                  "ja", "--autoplay", "--config-url", "https://example.org/c.json"},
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
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.configUrl, "https://example.org/c.json");
}

TEST(GameOptionsTest, RefusesBadFlagsAndValuesWithOneLine) {
    // Each row is one whole command line. Some fail on a single value, others on the combination:
    // --frames 3 and --seconds 1 both set the run's length, and --at-frame 5 has no --screenshot
    // to go with. Among the run lengths, 1e7 seconds at a step of 0.0001 would be 1e11 frames, and
    // at 0.005 it would be 2,000,000,000, both past the limit of 1,000,000,000.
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
        {"--export-save"},
        {"--import-save", ""},
        {"--export-save", "a.json", "--import-save", "b.json"},
        // An import or export beside --world would reach the player's own save.
        {"--world", "2", "--import-save", "a.json"},
        {"--world", "2", "--export-save", "a.json", "--data-dir", "/tmp/x"},
        // Frames are bounded however they are asked for.
        {"--screenshot", "a.png", "--at-frame", "1000000001"},
        {"--fixed-dt", "0.0001", "--seconds", "1e7"},
        {"--headless", "--seconds", "1e7", "--fixed-dt", "0.005"},
        // Twice is a mistake, not "the last one wins".
        {"--frames", "3", "--frames", "4"},
        {"--headless", "--headless"},
        {"--lang=ja", "--lang", "de"},
        {"-h", "--help"},
        // Plain decimal numbers only.
        {"--frames", "0x10"},
        {"--seconds", "0x10"},
        {"--seed", "+7"},
        {"--world", " 7"},
        {"--fps", "60 "},
        {"--ui-scale", "79"},
        {"--ui-scale", "151"},
        {"--ui-scale", "120%"},
        {"--ui-scale", "1.2"},
        {"--ui-scale="},
        {"--seconds", "+1"},
        // The data folder must be one that can be written to.
        {"--data-dir", "/dev/null"},
        {"--data-dir", "/dev/null/save"},
        // A time-lapse is the bot's, drawn by the GL renderer, into a folder that exists.
        {"--timelapse", "a.mp4"},
        {"--autoplay", "--timelapse", ""},
        {"--autoplay", "--headless", "--seconds", "5", "--timelapse", "a.mp4"},
        {"--autoplay", "--timelapse", "/dev/null/a.mp4"},
        // A frame log times drawn frames, into a file of a folder that exists.
        {"--frame-log", ""},
        {"--frame-log", "/dev/null/f.csv"},
        {"--frame-log", "/tmp"},
        {"--headless", "--seconds", "5", "--frame-log", "f.csv"},
        {"--headless=yes"},
        {"--frames="},
        // The configuration is only ever fetched from the web.
        {"--config-url", "file:///etc/passwd"},
        {"--config-url", "ftp://example.org/c.json"},
        {"--config-url", ""},
        {"stray"},
    };
    for (const auto& args : bad) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(ParseGameOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// 9223372036854775807 is the largest signed 64-bit integer, so it can be read without overflow and
// has to be stopped by the frame limit; 1e7.5 is refused for its form, not its size.
TEST(GameOptionsTest, RunLengthAndStepAreCheckedAsTheyWillBeUsed) {
    // Each would pass as a double but never end: a zero float step, or a run of ages.
    const std::vector<std::vector<std::string>> bad{
        {"--fixed-dt", "1e-300"},   {"--fixed-dt", "1e-5"},
        {"--fixed-dt", "0.5"},      {"--seconds", "1e308"},
        {"--seconds", "1e7.5"},     {"--seconds", "10000001"},
        {"--frames", "1000000001"}, {"--frames", "9223372036854775807"},
    };
    for (const auto& args : bad) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(ParseGameOptions(args, o, error)) << args[0] << " " << args[1];
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
    GameOptions o;
    std::string error;
    // 99999 s at 0.0001 s a step is 999,990,000 frames, just inside the limit of 1,000,000,000.
    ASSERT_TRUE(ParseGameOptions({"--fixed-dt", "0.0001", "--seconds", "99999"}, o, error)) << error;
    EXPECT_GT(*o.fixedDt, 0.0f);
    GameOptions headless;
    ASSERT_TRUE(ParseGameOptions({"--headless", "--seconds", "1e7"}, headless, error)) << error;
    GameOptions longest;
    // Read as a double, 0.33333334 is more than one third, but the nearest float is exactly 1.0f /
    // 3.0f. A limit compared in double would refuse it, so this line and the check below hold the
    // comparison to float.
    ASSERT_TRUE(ParseGameOptions({"--fixed-dt", "0.33333334", "--frames", "1000000000"}, longest, error))
        << error;
    EXPECT_LE(*longest.fixedDt, 1.0f / 3.0f);
}

TEST(GameOptionsTest, WindowAndScreenshot) {
    GameOptions o;
    std::string error;
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    // The capital X between the sizes is as good as a small one, and --at-frame is accepted here
    // because a --screenshot comes with it.
    ASSERT_TRUE(ParseGameOptions({"--window", "720X1280", "--screenshot", "/tmp/s.png", "--at-frame", "30"},
                                 o, error))
        << error;
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    EXPECT_EQ(*o.atFrame, 30);
}

TEST(GameOptionsTest, TimelapseGoesWithAutoplay) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({"--autoplay", "--timelapse", "run.mp4"}, o, error)) << error;
    EXPECT_EQ(o.timelapse, "run.mp4");
}

TEST(GameOptionsTest, FrameLogNamesItsFile) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({"--frame-log", "frames.csv"}, o, error)) << error;
    EXPECT_EQ(o.frameLog, "frames.csv");
}

TEST(GameOptionsTest, SaveExportAndImport) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({"--export-save", "out.json", "--data-dir", "/tmp/d"}, o, error)) << error;
    EXPECT_EQ(o.exportSave, "out.json");
    EXPECT_TRUE(o.importSave.empty());
    GameOptions i;
    ASSERT_TRUE(ParseGameOptions({"--import-save", "in.json"}, i, error)) << error;
    EXPECT_EQ(i.importSave, "in.json");
}

TEST(GameOptionsTest, FpsTakesOneToAThousandFramesASecond) {
    GameOptions o;
    std::string error;
    EXPECT_FALSE(o.fps);
    ASSERT_TRUE(ParseGameOptions({"--fps", "144"}, o, error)) << error;
    EXPECT_EQ(*o.fps, 144);
    // 0 and 1001 lie one step outside the range on either side. Only whole numbers count, so 60.5
    // is refused just like a word or nothing.
    for (const char* bad : {"0", "1001", "-60", "60.5", "fast", ""}) {
        GameOptions p;
        EXPECT_FALSE(ParseGameOptions({"--fps", bad}, p, error)) << bad;
        EXPECT_NE(error.find("--fps"), std::string::npos);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(GameOptionsTest, UiScaleTakesTheSettingsWindowsRange) {
    // 80 and 150 are the ends of the range; 79 and 151 are refused in the table of bad command
    // lines.
    for (auto [arg, want] : {std::pair{"80", 80}, std::pair{"125", 125}, std::pair{"150", 150}}) {
        GameOptions o;
        std::string error;
        ASSERT_TRUE(ParseGameOptions({"--ui-scale", arg}, o, error)) << error;
        EXPECT_EQ(o.uiScale, want);
    }
    GameOptions none;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({}, none, error));
    EXPECT_FALSE(none.uiScale);
}

TEST(GameOptionsTest, TakesValuesAfterAnEqualsSign) {
    GameOptions o;
    std::string error;
    // Only the first equals sign splits flag from value, so the folder keeps its own:
    // --data-dir=/tmp/a=b gives /tmp/a=b. Both ways of writing a value can be mixed in one command
    // line.
    ASSERT_TRUE(ParseGameOptions(
        {"--frames=12", "--lang=ja", "--window=720x1280", "--data-dir=/tmp/a=b", "--headless", "--seed", "0"},
        o, error))
        << error;
    EXPECT_EQ(*o.frames, 12);
    EXPECT_EQ(o.lang, "ja");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.dataDir, "/tmp/a=b");
    EXPECT_EQ(*o.seed, 0u);
    EXPECT_TRUE(o.headless);
}

TEST(GameOptionsTest, HelpListsEveryFlagInItsGroupWithItsRangeAndDefault) {
    const std::string help = GameHelp();
    EXPECT_EQ(help.find("usage: starwright"), help.find('\n') + 1) << help;
    // Carries the place of the previous heading, so the groups must come in this order.
    size_t last = 0;
    for (const char* group : {"\nPlay:\n", "\nTesting:\n", "\nSaves:\n", "\nAds:\n"}) {
        size_t at = help.find(group);
        ASSERT_NE(at, std::string::npos) << group;
        EXPECT_GT(at, last) << group;
        last = at;
    }
    for (const std::string& flag : GameFlagNames()) {
        // The flag's entry: its line and the indented lines under it.
        size_t at = help.find("  " + flag + " ");
        // --help is listed behind its short form, so the search above, which wants two spaces
        // right before the flag, cannot find it.
        if (flag == "--help") at = help.find("-h,--help ");
        ASSERT_NE(at, std::string::npos) << flag;
        // An entry ends where the next line starting with two spaces and a dash begins. The last
        // flag finds none; end is then npos and substr stops at the end of the text.
        size_t end = help.find("\n  -", at + 1);
        const std::string entry = help.substr(at, end - at);
        if (flag != "--help" && flag != "--version") {
            EXPECT_NE(entry.find("default"), std::string::npos) << entry;
        }
        GameOptions o;
        std::string error;
        // Given alone, a flag that needs a value is refused, so the result is ignored. What counts
        // is that the parser knows each name that GameFlagNames gives.
        ParseGameOptions({flag}, o, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << flag;
    }
    for (const char* ranged : {"--frames", "--seconds", "--fixed-dt", "--window", "--fps", "--ui-scale",
                               "--world", "--at-frame"}) {
        size_t at = help.find(std::string("  ") + ranged + " ");
        const std::string line = help.substr(at, help.find('\n', at) - at);
        EXPECT_NE(line.find(" to "), std::string::npos) << line;
    }
}

TEST(GameOptionsTest, ReadmeFlagListIsTheHelp) {
    const char* root = std::getenv("SW_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "SW_SOURCE_DIR is not set";
    std::ifstream in(std::string(root) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string intro = "`starwright --help` prints:\n\n```text\n";
    size_t at = readme.find(intro);
    // Must stop here when the text is not found: adding to npos would wrap round to a small, wrong
    // position.
    ASSERT_NE(at, std::string::npos) << "the README's flag list is missing";
    at += intro.size();
    // The listing is cut right at the closing fence, so a line break before the fence is part of
    // the comparison.
    const std::string listed = readme.substr(at, readme.find("```", at) - at);
    EXPECT_EQ(listed, GameHelp());
}
