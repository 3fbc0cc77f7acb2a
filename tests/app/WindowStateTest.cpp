/*
 * Checks the two halves of remembering the game window: LoadWindowState and SaveWindowState, which
 * keep it in a file shared with other settings, and PlaceOnScreen, which fits a remembered window
 * to the displays now present. The file tests share a fixture that gives each test an empty folder
 * and collects warnings, so they can check both the state returned and how much was said about a
 * bad file. The placement test needs no file, only rectangles.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/WindowState.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;

// The sink set up here drops lines below Warning, so warnings holds just the complaints. The
// process id in the folder name keeps test runs at the same time apart.
struct WindowStateTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("sw-winstate-" + std::to_string(::getpid()));
    std::string file = (dir / "settings.json").string();
    std::vector<std::string> warnings;
    int sink = 0;

    void SetUp() override {
        // A folder left by an earlier process with the same id must not supply a settings file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        fs::remove_all(dir);
    }
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Read() {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(WindowStateTest, WhatIsSavedComesBackAndTheFileKeepsItsOtherSettings) {
    const WindowState defaults;
    EXPECT_EQ(LoadWindowState(file, defaults), defaults);  // no file yet: the first start
    Write("{\"ui\": {\"scale\": 120}}");
    WindowState s;
    s.width = 1280;
    s.height = 720;
    s.x = -1200;  // a display left of the first one
    s.y = 40;
    s.fullscreen = true;
    ASSERT_TRUE(SaveWindowState(file, s));
    EXPECT_EQ(LoadWindowState(file, defaults), s);
    EXPECT_NE(Read().find("\"scale\": 120"), std::string::npos) << Read();
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(WindowStateTest, AFileTheGameDidNotWriteGivesDefaultsWithOneLine) {
    WindowState defaults;
    defaults.width = 600;
    const struct {
        const char* what;
        std::string text;
        WindowState expected;
    } cases[] = {
        {"garbage", "\x01\x02garbage{", defaults},
        {"cut short", "{\"window\": {\"width\": 800, ", defaults},
        {"huge", "{\"window\": {}, \"pad\": \"" + std::string(200000, 'x') + "\"}", defaults},
        {"an array", "[1, 2, 3]", defaults},
        {"window not an object", "{\"window\": 7}", defaults},
        {"a size of text", "{\"window\": {\"width\": \"wide\", \"height\": 700}}", defaults},
        {"a fraction", "{\"window\": {\"width\": 800.5, \"height\": 700}}", defaults},
        {"a size of nothing", "{\"window\": {\"width\": 0, \"height\": 700}}", defaults},
        {"a size past any screen", "{\"window\": {\"width\": 99999999999, \"height\": 700}}", defaults},
        {"a position past any screen", "{\"window\": {\"x\": 2147483647, \"y\": 0}}", defaults},
        {"fullscreen of a number", "{\"window\": {\"fullscreen\": 1}}", defaults},
    };
    for (const auto& c : cases) {
        Write(c.text);
        // Cleared for each row, so the count of one belongs to this text alone.
        warnings.clear();
        // One bad value drops the whole window entry: with a width of "wide", the good height of
        // 700 is not used either.
        EXPECT_EQ(LoadWindowState(file, defaults), c.expected) << c.what;
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
    }
    // A folder in its place is no file either; and the game writes its own file once it closes.
    fs::remove(file);
    fs::create_directories(file);
    warnings.clear();
    EXPECT_EQ(LoadWindowState(file, defaults), defaults);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(SaveWindowState(file, defaults));
    fs::remove_all(file);
    Write("garbage");
    ASSERT_TRUE(SaveWindowState(file, defaults));
    warnings.clear();
    // Starts from a fresh WindowState, so the width of 600 is looked for in the file just saved
    // over the garbage.
    EXPECT_EQ(LoadWindowState(file, WindowState{}), defaults);
    EXPECT_TRUE(warnings.empty());
}

TEST(WindowPlacementTest, AWindowOffEveryScreenComesBackAndOneTooLargeShrinks) {
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    auto at = [](int x, int y, int w = 540, int h = 960) {
        WindowState s;
        s.x = x;
        s.y = y;
        s.width = w;
        s.height = h;
        return s;
    };
    // A window moved back is centred on the first display: x is (1920 - 540) / 2 = 690 and y is
    // (1050 - 960) / 2 = 45. One at y -900 shows 60 rows of its bottom and still counts as lost,
    // while one at x 1700 reaches 2240, over the seam at 1920 onto the second display, and stays.
    const struct {
        const char* what;
        WindowState in, out;
    } cases[] = {
        {"on the first display", at(100, 50), at(100, 50)},
        {"on the second display", at(2000, 20), at(2000, 20)},
        {"half off the right edge", at(1700, 20), at(1700, 20)},
        {"off to the left", at(-5000, 20), at(690, 45)},
        {"below every display", at(100, 4000), at(690, 45)},
        {"only its bottom on screen", at(100, -900), at(690, 45)},
        {"a screen that was unplugged", at(3300, 100), at(690, 45)},
        {"taller than its display", at(2000, 0, 540, 2000), at(2000, 0, 540, 1000)},
        {"off screen and too large", at(-9000, 0, 4000, 3000), at(0, 0, 1920, 1050)},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceOnScreen(c.in, two), c.out) << c.what;
    // Centred (no position) stays centred; no display known: left as it is.
    WindowState centred;
    // 5000 is cut to the first display's 1050, without a position being made up.
    centred.height = 5000;
    EXPECT_FALSE(PlaceOnScreen(centred, two).x);
    EXPECT_EQ(PlaceOnScreen(centred, two).height, 1050);
    EXPECT_EQ(PlaceOnScreen(at(-5000, 0), {}), at(-5000, 0));
}

}  // namespace
