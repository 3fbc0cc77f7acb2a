#pragma once
// ShotGame: the real game in a hidden GL window with the real renderer, booted on a fresh data folder in
// one language, stepped with a fixed delta; renders the current frame into pixels on demand.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

class ShotGame {
public:
    ShotGame() = default;
    // The privacy terms count as agreed to on an earlier run (false: the first start asks for them).
    bool agreed = true;
    ~ShotGame();
    // False, with `error`, when no display or no OpenGL 3.3 can be had. `firstStart` keeps the first-start
    // tutorial (and its camera ride); otherwise the save says it is done and the windows show every control.
    // `world`: a fresh game on that world (--world N).
    bool Open(int width, int height, const std::string& lang, std::string& error, bool firstStart = false,
              std::optional<int> world = std::nullopt);
    void Step(int frames);
    // Steps until start-up has finished; false after `maxFrames`.
    bool StepUntilReady(int maxFrames = 900);
    // Lays out the canvases and draws the frame as it stands (time does not move).
    std::vector<uint8_t> Render();
    bool WritePng(const std::string& file, const std::vector<uint8_t>& px) const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    engine::Window window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<GameApp> app_;
    std::filesystem::path data_;
    int w_ = 0, h_ = 0;
};
