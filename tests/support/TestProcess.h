#pragma once
// TestProcess: a clean process for the tests of the logic layers (engine logic, framework, model), without
// the game: every singleton, the scene, routines, tweens, the asset cache, frame time and the wall clock
// are reset when it starts and again when it ends. Captures every log line and keeps them off the console
// (SW_TEST_LOG=1 shows them). Whole-game tests use TestGame instead.

#include <string>
#include <vector>

#include "engine/core/Log.h"

class TestProcess {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    TestProcess();
    ~TestProcess();
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // Resets the process state now (what the constructor and destructor do).
    static void Reset();
    // Runs frames of the engine's frame order (scene updates, routines, tweens, ...) with a fixed delta.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // A fresh temporary folder, removed with the process state.
    const std::string& dataDir() const { return dataDir_; }

    const std::vector<Line>& Logs() const { return lines_; }
    bool HasLog(const std::string& part) const { return CountLog(part) > 0; }
    int CountLog(const std::string& part) const;
    void ClearLogs() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    std::string dataDir_;
    int sink_ = 0;
};
