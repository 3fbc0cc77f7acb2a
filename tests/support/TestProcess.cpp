/*
 * Puts the global state of engine and framework back to empty around a test, and runs frames
 * straight through engine::Runtime with no GameApp. The constructor resets first and only then
 * creates its folder and log sink; the destructor resets while the sink still listens, then
 * removes the sink and the folder.
 */
#include "support/TestProcess.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/core/FrameTime.h"
#include "engine/core/WallClock.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Layers.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "framework/base/ISingleton.h"
#include "framework/core/LaunchSteps.h"

namespace fs = std::filesystem;

TestProcess::TestProcess() {
    Reset();
    std::string tmpl = (fs::temp_directory_path() / "starwright-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the string it is given; on failure it returns null and the
    // fixed folder name is used.
    char* made = mkdtemp(tmpl.data());
    dataDir_ = made ? made : (fs::temp_directory_path() / "starwright-test").string();
    engine::Log::EnableConsole(std::getenv("SW_TEST_LOG") != nullptr);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

TestProcess::~TestProcess() {
    Reset();
    engine::Log::RemoveSink(sink_);
    engine::Log::EnableConsole(true);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

// Only frame time advances here. The wall clock is left alone, so a test that needs it to move has
// to set its own source.
void TestProcess::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Frame(dt);
}

// The logic half of GameApp::ResetProcessState, in the same order.
void TestProcess::Reset() {
    engine::Scene::Current().Clear();
    engine::RoutineScheduler::Clear();
    engine::TweenManager::KillAll();
    engine::AppEvents::Clear();
    engine::MainThreadDispatcher::Clear();
    engine::Runtime::ClearStages();
    LaunchSteps::Clear();
    SingletonRegistry::ResetAllForTests();
    engine::AssetStore::ClearCache();
    engine::Navigation::Active().Reset();
    engine::Layers::ResetNames();
    engine::FrameTime::Reset();
    // An empty source drops any function a test installed, which could otherwise outlive the
    // objects it captured.
    engine::WallClock::SetSource({});
}

int TestProcess::CountLog(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}
