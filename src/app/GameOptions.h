#pragma once
// GameOptions: the command line of the executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

struct GameOptions {
    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then quit
    std::optional<double> seconds;  // or this much game time
    std::optional<float> fixedDt;   // fixed frame delta; headless runs default to 1/60
    std::optional<uint64_t> seed;
    std::string dataDir;    // empty: the platform's per-user data folder
    std::string assetsDir;  // empty: found next to the executable or in the source tree
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::string lang;       // --lang CODE: the language to switch to once the language manager has started
    int windowWidth = 540;  // --window WxH; else the size the window had when the game last closed
    int windowHeight = 960;
    bool windowGiven = false;
    std::string screenshot;          // --screenshot FILE: write frame `atFrame` as PNG, then exit
    std::optional<int64_t> atFrame;  // --at-frame N (1 is the first frame)
    std::optional<int> fps;          // --fps N: windowed frames a second; else the display's refresh rate
    std::optional<int> uiScale;      // --ui-scale PERCENT: this run's interface scale, not kept
    bool help = false;               // --help, -h
    bool version = false;            // --version
    // --world N: a fresh game on world N (in a throwaway data folder unless --data-dir is given).
    std::optional<int> world;
    std::string exportSave;       // --export-save FILE: write the save as JSON, then exit
    std::string importSave;       // --import-save FILE: replace the save from such a file, then exit
    bool cheats = false;          // --cheats: five taps on the world emblem open the developer panel
    bool autoplay = false;        // --autoplay: a bot plays through the screen's taps
    std::string ads = "instant";  // --ads instant|simulate|off: how rewarded videos are served
    std::string configUrl;        // --config-url URL: the ad configuration document (testers)
    std::string report;           // --report FILE: the bot's balance report (JSON), with --autoplay only
    std::string timelapse;        // --timelapse FILE.mp4: each completed world's time-lapse, with --autoplay
    std::string frameLog;         // --frame-log FILE: every windowed frame's time, one line each

    static constexpr float kDefaultFixedDt = 1.0f / 60.0f;
    // Bounds of the run's length and step: a step under kMinFixedDt would take ages to reach any time, and
    // one above the frame clock's own limit (1/3 s) would be cut short without a word.
    static constexpr float kMinFixedDt = 1e-4f;
    static constexpr float kMaxFixedDt = 1.0f / 3.0f;
    static constexpr double kMaxSeconds = 1e7;         // about 116 days of game time
    static constexpr int64_t kMaxFrames = 1000000000;  // about 190 days at 60 frames a second
    static constexpr int kMaxWindowSide = 16384;
    static constexpr int kMaxWorld = 100000;
    static constexpr int kMaxFps = 1000;
};

const char* GameUsage();
// The full --help text: every flag by group, with its range and default.
std::string GameHelp();
std::string GameVersion();
// Every long flag the parser knows, in the order --help lists them.
std::vector<std::string> GameFlagNames();

// Fills `out` from argv; on a bad flag or value returns false with a one-line message in `error`.
bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& out, std::string& error);
