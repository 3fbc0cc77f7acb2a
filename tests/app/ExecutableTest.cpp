/*
 * Runs the built game as a child process and judges it from outside, by exit code, printed text
 * and the files it leaves. Tests compose a command line, pass it to a shared runner that merges
 * both output streams, and work in a scratch directory that starts out absent. Within a test the
 * runs often build on each other: settings or a save written by one are read by the next, so their
 * order matters. Tests that need a real window skip themselves where none can open.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
// The -1 is no real exit code, so a command that could not be started cannot pass for an expected
// 0, 1 or 2.
struct RunResult {
    int code = -1;
    std::string out;
};

// The text of `env` goes in front of the program, so it can be an assignment such as A=b or a
// whole `env -u NAME` command. The shell splits `args` at spaces, so a path inside it must not
// contain any.
RunResult Exec(const std::string& args, const std::string& env = "") {
    std::string cmd = (env.empty() ? "" : env + " ") + std::string(SW_GAME_EXE) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // The pipe is read to its end before pclose; a child with much to print would otherwise block
    // on a full pipe or lose its reader.
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The path is fixed for this process, so every test in it gets the same one. What an earlier test
// left, for example by skipping before its own clean-up, is removed here. The directory is not
// created.
std::string TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("sw-exe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}
}  // namespace

TEST(ExecutableTest, HeadlessRunBootsStartsUpAndExitsZero) {
    std::string dir = TempDir();
    RunResult r = Exec("--headless --frames 120 --data-dir " + dir + " --assets " + SW_ASSETS_DIR);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(" Launch Awake Begin......"), std::string::npos);
    // "1 / 10" does not occur inside "10 / 10", so these two checks prove the first and the last
    // step separately.
    EXPECT_NE(r.out.find("1 / 10"), std::string::npos);
    EXPECT_NE(r.out.find("10 / 10"), std::string::npos);
    EXPECT_NE(r.out.find("Launch init complete!"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir + "/save.db"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/starwright.log"));
    // A run without --seed still says which seed it drew, so that it can be replayed.
    std::ifstream log(dir + "/starwright.log");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Random seed "), std::string::npos);
    EXPECT_NE(text.find(" replays this run)"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, BadFlagsGiveOneLineTheUsageAndCodeTwo) {
    // --headless is a known flag, yet it is refused when it stands alone.
    for (const char* args : {"--frames x --headless", "--what", "--headless"}) {
        RunResult r = Exec(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage: starwright"), std::string::npos) << args;
    }
    // These flags exist, but their values or combinations are refused: a zero width, a size that
    // is not WxH, a frame number without a screenshot, a screenshot without a window, and a scale
    // of 200.
    for (const char* args : {"--window 0x960", "--window big", "--at-frame 3",
                             "--screenshot x.png --headless", "--ui-scale 200"}) {
        RunResult r = Exec(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage: starwright"), std::string::npos) << args;
    }
}

TEST(ExecutableTest, HelpAndVersionExitZero) {
    RunResult help = Exec("--help");
    EXPECT_EQ(help.code, 0) << help.out;
    EXPECT_NE(help.out.find("--import-save FILE"), std::string::npos) << help.out;
    RunResult version = Exec("--version");
    EXPECT_EQ(version.code, 0) << version.out;
    // rfind with position 0 can match only at the very start, so this means "begins with".
    EXPECT_EQ(version.out.rfind("starwright ", 0), 0u) << version.out;
}

TEST(ExecutableTest, WindowedWithoutADisplaySaysSoInOneLine) {
    std::string dir = TempDir();
    // The dummy driver has no OpenGL; with no display named at all SDL falls back on a driver that shows
    // nothing. Both must end as a machine without a display does.
    for (const char* env : {"SDL_VIDEODRIVER=dummy", "env -u DISPLAY -u WAYLAND_DISPLAY"}) {
        SCOPED_TRACE(env);
        RunResult r = Exec("--frames 3 --data-dir " + dir + " --assets " + std::string(SW_ASSETS_DIR), env);
        // Without a display server SDL may still draw straight to a console. Success is excused
        // only where /dev/dri exists; elsewhere a 0 fails the check below.
        if (r.code == 0 && std::filesystem::exists("/dev/dri"))
            GTEST_SKIP() << "this machine has a console display";
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("cannot run windowed"), std::string::npos) << r.out;
        // One line from the game (a leak-checker build may add its own summary after it).
        size_t first = r.out.find("starwright:");
        // This must stop the test: with npos, first + 1 wraps to 0 and the search for a second
        // line would pass on output that has none.
        ASSERT_NE(first, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("starwright:", first + 1), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("usage:"), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, WindowedWithoutSdlSaysSoInOneLine) {
    std::string dir = TempDir();
    // SDL is loaded only when a window opens: a machine without it (or a broken one) gets a reason and exit
    // code 2, whether or not there is a display.
    for (const char* lib : {"/nonexistent/libSDL2-2.0.so.0", "libz.so.1"}) {
        // The first library does not exist; the second is a real one that lacks SDL's functions.
        // Loading and symbol lookup are thus both made to fail.
        SCOPED_TRACE(lib);
        RunResult r = Exec("--frames 3 --data-dir " + dir + " --assets " + std::string(SW_ASSETS_DIR),
                           std::string("SW_SDL_LIBRARY=") + lib);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("cannot run windowed: " + std::string(lib)), std::string::npos) << r.out;
        size_t first = r.out.find("starwright:");
        ASSERT_NE(first, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("starwright:", first + 1), std::string::npos) << r.out;
        // The first newline is also the last character, so nothing else was printed. Empty output
        // would pass as well, both sides being npos, but the assertion on "starwright:" has ruled
        // that out.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, ScreenshotWritesThatFrameAsPng) {
    std::string dir = TempDir();
    // The picture goes beside the data directory, not into it, so its folder is made here.
    std::filesystem::create_directories(dir);
    std::string shot = dir + "/shot.png";
    RunResult r = Exec("--screenshot " + shot + " --at-frame 5 --window 90x160 --data-dir " + dir +
                       "/data --assets " + SW_ASSETS_DIR);
    // Only this message excuses the run. Exit code 2 for another reason, such as a refused flag,
    // fails the next assertion.
    if (r.code == 2 && r.out.find("cannot run windowed") != std::string::npos)
        GTEST_SKIP() << "no display for a real frame (run under Xvfb): " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(std::filesystem::exists(shot));
    // PNG signature, and the IHDR size is the window's.
    std::ifstream in(shot, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    // Width and height are big-endian and follow 8 signature bytes, 4 of chunk length and 4 of
    // chunk type, hence offsets 16 and 20. A width of 90 is stored as 0, 0, 0, 90.
    EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 90);
    EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 160);
    EXPECT_NE(r.out.find("Screenshot of frame 5"), std::string::npos);
    std::filesystem::remove_all(dir);
}

namespace {
// A file that cannot be opened reads as an empty string, so a check that some text is absent
// proves nothing unless another check finds text that is present.
std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(ExecutableTest, TheWindowOpensAsItWasLeftAndComesBackOnScreen) {
    std::string dir = TempDir();
    const std::string settings = dir + "/settings.json";
    // No --window here: later runs can take their size only from the settings file or the built-in
    // default.
    const std::string run = "--frames 3 --data-dir " + dir + " --assets " + SW_ASSETS_DIR;
    RunResult first = Exec(run + " --window 400x700");
    if (first.code == 2 && first.out.find("cannot run windowed") != std::string::npos)
        GTEST_SKIP() << "no display for a window (run under Xvfb): " << first.out;
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(ReadText(settings).find("\"width\": 400"), std::string::npos) << ReadText(settings);

    // The next start, without --window, opens at the size it was left at.
    ASSERT_EQ(Exec(run).code, 0);
    EXPECT_NE(ReadText(settings).find("\"height\": 700"), std::string::npos) << ReadText(settings);

    // Left on a screen that is gone: back on this one.
    std::ofstream(settings)
        << "{\"window\": {\"width\": 400, \"height\": 700, \"x\": -30000, \"y\": -30000}}";
    ASSERT_EQ(Exec(run).code, 0);
    EXPECT_EQ(ReadText(settings).find("-30000"), std::string::npos) << ReadText(settings);
    // Finding the width shows that the file was really read, and that only the position was given
    // up while the size was kept.
    EXPECT_NE(ReadText(settings).find("\"width\": 400"), std::string::npos) << ReadText(settings);

    // Damaged: the first start's window, one line, and a sound file again afterwards.
    std::ofstream(settings) << "\x7f{{{ not json";
    RunResult damaged = Exec(run);
    ASSERT_EQ(damaged.code, 0) << damaged.out;
    const std::string log = ReadText(dir + "/starwright.log");
    size_t at = log.find("window settings");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("window settings", at + 1), std::string::npos) << log;
    // 540 is the default width; 400 here would mean that the old size had survived the damage.
    EXPECT_NE(ReadText(settings).find("\"width\": 540"), std::string::npos) << ReadText(settings);
    std::filesystem::remove_all(dir);
}

// Each step works on the save left by the one before: none, then a fresh one from a short run,
// then a refused import, then an accepted one.
TEST(ExecutableTest, SaveExportsAsJsonAndOnlyAGoodFileReplacesIt) {
    std::string dir = TempDir();
    const std::string data = " --data-dir " + dir + "/data";
    RunResult none = Exec("--export-save " + dir + "/none.json" + data);
    EXPECT_EQ(none.code, 1) << none.out;
    EXPECT_NE(none.out.find("no save"), std::string::npos) << none.out;

    RunResult run = Exec("--headless --frames 30" + data + " --assets " + SW_ASSETS_DIR);
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string first = dir + "/first.json";
    RunResult out = Exec("--export-save " + first + data);
    ASSERT_EQ(out.code, 0) << out.out;
    const std::string exported = ReadText(first);
    EXPECT_EQ(exported.front(), '{');
    EXPECT_NE(exported.find("\"CurLanguage\": "), std::string::npos) << exported;

    // A bad file: one plain line, a non-zero code, the save as it was.
    const std::string bad = dir + "/bad.json";
    // Only GameCount is wrong; the same world id is accepted further down. An unchanged export
    // therefore shows that nothing is written when one value is bad. The temporary stream closes
    // at the end of the statement, so the file is complete before the game reads it.
    std::ofstream(bad) << "{\"CUR_WORLD_ID_KEY\": 2, \"GameCount\": 1.5}";
    RunResult refused = Exec("--import-save " + bad + data);
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find("\"GameCount\""), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find('\n'), refused.out.size() - 1) << refused.out;
    ASSERT_EQ(Exec("--export-save " + dir + "/again.json" + data).code, 0);
    EXPECT_EQ(ReadText(dir + "/again.json"), exported);

    // A good one replaces every value.
    const std::string good = dir + "/good.json";
    std::ofstream(good) << "{\"CUR_WORLD_ID_KEY\": 2, \"OfflineDate\": \"1700000000\"}";
    RunResult imported = Exec("--import-save " + good + data);
    ASSERT_EQ(imported.code, 0) << imported.out;
    ASSERT_EQ(Exec("--export-save " + dir + "/after.json" + data).code, 0);
    // The whole text is compared, so keys missing from the imported file, such as CurLanguage,
    // must be gone, and the number and the quoted digits must each keep their type.
    EXPECT_EQ(ReadText(dir + "/after.json"),
              "{\n\t\"CUR_WORLD_ID_KEY\": 2,\n\t\"OfflineDate\": \"1700000000\"\n}\n");
    std::filesystem::remove_all(dir);
}
