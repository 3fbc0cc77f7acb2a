#include "support/TestGame.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/WallClock.h"
#include "framework/core/Launch.h"

namespace fs = std::filesystem;

TestGame::TestGame(double clockStart, float fixedDt) : clock_(clockStart), fixedDt_(fixedDt) {
    GameApp::ResetProcessState();
    std::string tmpl = (fs::temp_directory_path() / "starwright-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    dataDir_ = made ? made : (fs::temp_directory_path() / "starwright-test").string();
    engine::Log::EnableConsole(std::getenv("SW_TEST_LOG") != nullptr);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

TestGame::~TestGame() {
    Quit();
    engine::Log::RemoveSink(sink_);
    engine::Log::EnableConsole(true);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

bool TestGame::Boot(const std::vector<std::string>& extraArgs) {
    engine::WallClock::SetSource([this] { return clock_; });
    extra_ = extraArgs;
    args_ = {"--headless",
             "--data-dir",
             dataDir_,
             "--assets",
             std::string(SW_SOURCE_DIR) + "/assets",
             "--fixed-dt",
             std::to_string(fixedDt_),
             "--seed",
             "1",
             "--log-level",
             "debug"};
    args_.insert(args_.end(), extraArgs.begin(), extraArgs.end());
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(args_, options, error)) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: " + error});
        return false;
    }
    options.fixedDt = fixedDt_;
    app_ = std::make_unique<GameApp>();
    running_ = app_->Boot(options, wire_);
    return running_;
}

void TestGame::Step(int frames) {
    if (!app_) return;
    for (int i = 0; i < frames; ++i) {
        clock_ += fixedDt_;
        app_->Frame(fixedDt_);
    }
}

void TestGame::StepSeconds(double seconds) {
    int frames = static_cast<int>(seconds / fixedDt_ + 0.5);
    Step(frames < 1 ? 1 : frames);
}

bool TestGame::StepUntilReady(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Launch::HasInstance() && Launch::Instance()->isAllInit) return true;
        Step();
    }
    return Launch::HasInstance() && Launch::Instance()->isAllInit;
}

void TestGame::Quit() {
    if (app_) {
        app_->Shutdown();
        app_.reset();
    }
    running_ = false;
    GameApp::ResetProcessState();
}

bool TestGame::Restart() {
    Quit();
    std::vector<std::string> extra = extra_;
    return Boot(extra);
}

int TestGame::CountLog(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}
