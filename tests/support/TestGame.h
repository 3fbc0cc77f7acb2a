#pragma once
// TestGame: the real game, booted headless in a fresh temporary data folder, with a wall clock the test
// controls and a fixed frame delta. Captures every log line. Its destructor tears the whole process
// state down, so each test case starts from nothing. Taps reach the game as a player's finger would:
// through the input module and the event system (UI first, then the world's colliders).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

class TestGame {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    // Starts the wall clock at `clockStart` (seconds since 1970) and the frame delta at `fixedDt`.
    explicit TestGame(double clockStart = 1'800'000'000.0, float fixedDt = 1.0f / 60.0f);
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // Stored before each boot, as if the player had agreed to the privacy terms on an earlier run.
    bool storeAgreement = true;
    // Asks for the privacy agreement as a run with a player does (headless runs skip it otherwise).
    bool askAgreement = false;

    // Boots the start scene with Launch. `extraArgs` are command-line flags for the options.
    bool Boot(const std::vector<std::string>& extraArgs = {});
    // Runs before the start scene loads at every boot, after the layers registered; tests stand in for
    // managers here by registering with LaunchSteps under the same row and slot.
    void SetWiring(std::function<void()> wire) { wire_ = std::move(wire); }
    // Runs frames; each frame also moves the wall clock by the frame delta.
    void Step(int frames = 1);
    // Runs frames until `seconds` of frame time have passed.
    void StepSeconds(double seconds);
    // Steps until start-up has finished (Launch.isAllInit) or `maxFrames` ran; true when it finished.
    bool StepUntilReady(int maxFrames = 600);
    // A finger pressed in one frame and lifted in the next, at the centre of the active UI object at `path`
    // ("Canvas/Root/Button": a root object, then children by name; a leading "/" is allowed), as laid out
    // by the last frame. The event system routes it: a covering object takes it, as it would a player's
    // tap. False (logged) when there is no such active object with a RectTransform.
    bool TapUI(const std::string& path);
    // The same at a screen point (pixels, origin bottom-left, y up): whatever is there gets it, the UI
    // first, then the world's colliders.
    void TapWorld(engine::Vec2 screenPos);
    // The same where the main camera sees `worldPos`. False (logged) without a main camera or when the
    // point is behind it or off the screen.
    bool TapWorldAt(const engine::Vec3& worldPos);
    // A finger pressed at `from`, moved to `to` over a few frames and lifted there (a camera drag).
    void DragWorld(engine::Vec2 from, engine::Vec2 to);
    // The back key (Escape) pressed for one frame.
    void PressBack();
    // The screen point of the centre of the UI object at `path`, as TapUI finds it.
    bool UIScreenPoint(const std::string& path, engine::Vec2& out);

    // The languages the system prefers, as the next boot sees them (none by default).
    void SetSystemLocales(std::vector<std::string> locales) { systemLocales_ = std::move(locales); }

    // Moves the wall clock without running frames (time spent away from the game).
    void AdvanceClock(double seconds) { clock_ += seconds; }
    void SetClock(double secondsSince1970) { clock_ = secondsSince1970; }
    double Clock() const { return clock_; }

    // Quits the game as a player would, then boots it again on the same data folder.
    bool Restart();
    // Quits (quit notification, flush) and resets every singleton, keeping the data folder.
    void Quit();

    const std::string& dataDir() const { return dataDir_; }
    const std::vector<Line>& Logs() const { return lines_; }
    bool HasLog(const std::string& part) const { return CountLog(part) > 0; }
    int CountLog(const std::string& part) const;
    void ClearLogs() { lines_.clear(); }
    GameApp& app() { return *app_; }
    float fixedDt() const { return fixedDt_; }

private:
    struct FingerStep {
        enum Kind { Down, Move, Up, Settle, Back } kind;
        engine::Vec2 position;
    };
    void InstallFinger();
    void FeedFinger();

    std::vector<std::string> systemLocales_;
    std::vector<FingerStep> finger_;  // one step per frame, first due first
    std::unique_ptr<GameApp> app_;
    std::string dataDir_;
    std::vector<std::string> args_;
    std::vector<std::string> extra_;
    std::function<void()> wire_;
    std::vector<Line> lines_;
    int sink_ = 0;
    double clock_;
    float fixedDt_;
    bool running_ = false;
};
