// A headless game is the game with nothing drawn or heard: it must not map a window, drawing or sound
// library, nor a font, so that it stays small and quick to start.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameOptions.h"

namespace {

std::vector<std::string> MappedFiles() {
    std::vector<std::string> out;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash != std::string::npos) out.push_back(line.substr(slash));
    }
    return out;
}

}  // namespace

TEST(HeadlessRunTest, MapsNoPresentationLibraryAndNoFont) {
    const auto dir = std::filesystem::temp_directory_path() / ("sw-headless-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameOptions options;
    options.headless = true;
    options.frames = 600;
    options.seed = 7;
    options.dataDir = dir.string();
    options.assetsDir = SW_ASSETS_DIR;
    ASSERT_EQ(GameApp::RunHeadlessGame(options), 0);
    // The game really ran: world 1 was loaded and saved.
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));

    const char* forbidden[] = {"libSDL2",    "libGL",      "libEGL",      "libGLX",      "libX11",
                               "libxcb",     "libwayland", "libasound",   "libpulse",    "libvorbis",
                               "libogg",     "libavcodec", "libavformat", "libavutil",   "libswscale",
                               "swrast_dri", "libLLVM",    "libfreetype", "libharfbuzz", "libfontconfig",
                               "/fonts/",    ".ttf",       ".ttc",        ".otf"};
    for (const std::string& file : MappedFiles())
        for (const char* name : forbidden) EXPECT_EQ(file.find(name), std::string::npos) << file;
    std::filesystem::remove_all(dir);
}
