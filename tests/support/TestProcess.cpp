/*
 * Resets the engine and framework before and after a test, and in between records log lines
 * through a sink that writes into this object's lines_.
 */
#include "support/TestProcess.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/runtime/Runtime.h"
#include "framework/core/ProcessReset.h"

namespace fs = std::filesystem;

TestProcess::TestProcess() {
    Reset();
    std::string tmpl = (fs::temp_directory_path() / "starwright-test-XXXXXX").string();
    // mkdtemp replaces the X's in tmpl itself and returns null on failure; the fixed folder name
    // then stands in.
    char* made = mkdtemp(tmpl.data());
    dataDir_ = made ? made : (fs::temp_directory_path() / "starwright-test").string();
    engine::Log::EnableConsole(std::getenv("SW_TEST_LOG") != nullptr);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

TestProcess::~TestProcess() {
    Reset();
    // Goes after the reset, so that lines logged during it still land in lines_.
    engine::Log::RemoveSink(sink_);
    engine::Log::EnableConsole(true);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

void TestProcess::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Frame(dt);
}

// The same list as a game's reset, without the layers above the framework.
void TestProcess::Reset() { ProcessReset::Run(); }

int TestProcess::CountLog(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}
