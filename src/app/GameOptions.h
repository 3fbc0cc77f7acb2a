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
    int windowWidth = 540;  // --window WxH
    int windowHeight = 960;
    std::string screenshot;          // --screenshot FILE: write frame `atFrame` as PNG, then exit
    std::optional<int64_t> atFrame;  // --at-frame N (1 is the first frame)
    std::optional<int> fps;          // --fps N: windowed frames a second; else the display's refresh rate
    bool help = false;

    static constexpr float kDefaultFixedDt = 1.0f / 60.0f;
    static constexpr int kMaxWindowSide = 16384;
    static constexpr int kMaxFps = 1000;
};

const char* GameUsage();

// Fills `out` from argv; on a bad flag or value returns false with a one-line message in `error`.
bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& out, std::string& error);
