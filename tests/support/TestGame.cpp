/*
 * Runs the whole game inside a test, with a clock that moves only when the test steps it, a data
 * directory of its own and a copy of every log line. Boot turns the harness defaults and the
 * test's own flags into game options and starts the app; Step then advances clock and game
 * together. Taps, drags and the back key are queued as finger steps, and a stage at the start of
 * each frame takes one of them. Failed helpers return false or do nothing, and many leave an error
 * line in the captured log to say why.
 */
#include "support/TestGame.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/window/SystemLocale.h"
#include "framework/core/Launch.h"
#include "framework/save/LocalSave.h"
#include "platform/PlatformManager.h"

namespace fs = std::filesystem;

// Clears what an earlier game left in the process, then sets up the directory, locale and log
// capture. The game itself starts only in Boot. The locale and the log sink call back into this
// object, so the destructor has to undo both.
TestGame::TestGame(double clockStart, float fixedDt) : clock_(clockStart), fixedDt_(fixedDt) {
    GameApp::ResetProcessState();
    std::string tmpl = (fs::temp_directory_path() / "starwright-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string's own buffer. If it fails, a fixed
    // directory name is used instead.
    char* made = mkdtemp(tmpl.data());
    dataDir_ = made ? made : (fs::temp_directory_path() / "starwright-test").string();
    engine::Log::EnableConsole(std::getenv("SW_TEST_LOG") != nullptr);
    // The machine's own locale stays out: a first start without --lang is in the default language.
    engine::SystemLocale::Replace([this] { return systemLocales_; });
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

TestGame::~TestGame() {
    // The game shuts down first, while its log lines are still captured and its data directory
    // still exists.
    Quit();
    engine::SystemLocale::Replace({});
    engine::Log::RemoveSink(sink_);
    engine::Log::EnableConsole(true);
    std::error_code ec;
    // The overload with an error code doesn't throw on a failed delete, which matters in a
    // destructor.
    fs::remove_all(dataDir_, ec);
}

bool TestGame::Boot(const std::vector<std::string>& extraArgs) {
    engine::WallClock::SetSource([this] { return clock_; });
    extra_ = extraArgs;
    // The harness's own flags, each left out where the test names it (a flag may be given only once).
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"--data-dir", dataDir_},
        {"--assets", std::string(SW_SOURCE_DIR) + "/assets"},
        {"--fixed-dt", std::to_string(fixedDt_)},
        {"--seed", "1"},
        {"--log-level", "debug"},
    };
    auto named = [&](const std::string& flag) {
        // Accepts both spellings: "--seed" matches "--seed" and "--seed=5", but not a longer flag
        // that merely starts the same way.
        for (const std::string& a : extraArgs)
            if (a == flag || a.rfind(flag + "=", 0) == 0) return true;
        return false;
    };
    args_.clear();
    if (!named("--headless")) args_.push_back("--headless");
    for (const auto& [flag, value] : defaults) {
        if (named(flag)) continue;
        args_.push_back(flag);
        args_.push_back(value);
    }
    args_.insert(args_.end(), extraArgs.begin(), extraArgs.end());
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(args_, options, error)) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: " + error});
        return false;
    }
    // Set again as a number, because to_string keeps six decimals: 1/60 would come back as
    // 0.016667. This also keeps the game's step equal to the one Step adds to the clock, whatever
    // the flags say.
    options.fixedDt = fixedDt_;
    app_ = std::make_unique<GameApp>();
    // The save is open by the time the wiring runs, and the services are bound.
    std::function<void()> wire = [this] {
        // Written straight into the save, as if the player had agreed on an earlier start.
        if (storeAgreement) LocalSave::SetInt(PlatformManager::kAgreementKey, 1);
        if (askAgreement) PlatformSettings::Current().askAgreement = true;
        if (wire_) wire_();
    };
    running_ = app_->Boot(options, wire);
    // Steps left over from a previous run must not touch the new one.
    finger_.clear();
    if (running_) InstallFinger();
    return running_;
}

void TestGame::Step(int frames) {
    if (!app_) return;
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code in the frame already reads the time at which the frame
        // ends.
        clock_ += fixedDt_;
        app_->Frame(fixedDt_);
    }
}

void TestGame::StepSeconds(double seconds) {
    // Rounds to the nearest frame, so a quotient like 59.9999 still gives 60. Even a tiny or zero
    // time runs one frame.
    int frames = static_cast<int>(seconds / fixedDt_ + 0.5);
    Step(frames < 1 ? 1 : frames);
}

bool TestGame::StepUntilReady(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Launch::HasInstance() && Launch::Instance()->isAllInit) return true;
        Step();
    }
    // The loop looks before each frame, so the result of the last one still has to be checked.
    return Launch::HasInstance() && Launch::Instance()->isAllInit;
}

// May be called again or before Boot; without an app it only resets the process state. The data
// directory stays, so Restart finds the save again.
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
    // Boot takes the list by reference and assigns it to extra_, so it gets a copy rather than the
    // member itself.
    std::vector<std::string> extra = extra_;
    return Boot(extra);
}

// The finger works as the window's event pump does: a new input frame, this frame's touch events, then the
// touches handed to the event system, all in the frame's first stage. It starts a new input frame only
// while a tap is under way (and once after it, so the lifted finger is gone), so tests that feed Input
// themselves see it as before.
void TestGame::InstallFinger() {
    engine::Runtime::AddStage(engine::FrameStage::PollEvents, [this] { FeedFinger(); });
}

void TestGame::FeedFinger() {
    if (finger_.empty()) return;
    // A copy, because erasing the first element would leave a reference to it dangling.
    const FingerStep step = finger_.front();
    finger_.erase(finger_.begin());
    constexpr int kFinger = 1;
    engine::Input::BeginFrame();
    engine::Input::SetScreenSize(engine::Screen::width(), engine::Screen::height());
    if (step.kind == FingerStep::Down) engine::Input::TouchDown(kFinger, step.position);
    if (step.kind == FingerStep::Move) engine::Input::TouchMove(kFinger, step.position);
    if (step.kind == FingerStep::Up) engine::Input::TouchUp(kFinger, step.position);
    if (step.kind == FingerStep::Back) engine::Input::KeyDown(engine::Key::Back);
    // Back is held for one frame and let go in the next. After a tap or a drag the key isn't down,
    // and this step only starts a fresh input frame.
    if (step.kind == FingerStep::Settle && engine::Input::GetKey(engine::Key::Back))
        engine::Input::KeyUp(engine::Key::Back);
    engine::ui::FeedTouches(engine::Input::pointerTouches());
}

void TestGame::TapWorld(engine::Vec2 screenPos) {
    if (!app_) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: a tap before Boot"});
        return;
    }
    // A settle step left from the last tap is simply replaced: its input frame starts with the press.
    finger_ = {{FingerStep::Down, screenPos}, {FingerStep::Up, screenPos}, {FingerStep::Settle, screenPos}};
    // Runs the press and the release. The settle step stays queued for the next frame the test
    // runs.
    Step(2);
}

void TestGame::DragWorld(engine::Vec2 from, engine::Vec2 to) {
    if (!app_) return;
    constexpr int kMoves = 4;
    finger_ = {{FingerStep::Down, from}};
    // The last move already reaches the end point: from x = 0 to 100 the moves are at 25, 50, 75
    // and 100. With press, release and settle that makes seven frames, all run here.
    for (int i = 1; i <= kMoves; ++i)
        finger_.push_back({FingerStep::Move, from + (to - from) * (static_cast<float>(i) / kMoves)});
    finger_.push_back({FingerStep::Up, to});
    finger_.push_back({FingerStep::Settle, to});
    Step(static_cast<int>(finger_.size()));
}

void TestGame::PressBack() {
    if (!app_) return;
    finger_ = {{FingerStep::Back, {}}, {FingerStep::Settle, {}}};
    Step(2);
}

bool TestGame::UIScreenPoint(const std::string& path, engine::Vec2& out) {
    // A path may come with or without the leading slash: "Home/Play" is looked up as "/Home/Play".
    std::string full = path.empty() || path[0] != '/' ? "/" + path : path;
    engine::GameObject* go = engine::Scene::Current().Find(full);
    if (!go || !go->activeInHierarchy()) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: no active UI object at " + path});
        return false;
    }
    auto* rect = go->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: " + path + " has no RectTransform"});
        return false;
    }
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre even when the
    // object is rotated.
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    engine::ui::Canvas* canvas = nullptr;
    // Climbs from the object itself to the nearest canvas above it, then goes on to the root
    // canvas, whose render mode decides how the point is converted.
    for (engine::Transform* t = &go->transform(); t && !canvas; t = t->parent())
        canvas = t->gameObject().GetComponent<engine::ui::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    if (!canvas || canvas->renderMode == engine::ui::RenderMode::ScreenSpaceOverlay) {
        out = engine::Vec2(centre);  // overlay canvases: world units are screen pixels
        return true;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: no main camera to see " + path});
        return false;
    }
    const engine::Vec3 screen = engine::WorldToScreenPoint(
        *camera, centre, engine::Vec2(engine::Screen::width(), engine::Screen::height()));
    out = engine::Vec2(screen);
    // A point behind the camera still gets coordinates, but they are no place to tap, so the
    // result is false.
    return screen.z > 0;
}

bool TestGame::TapUI(const std::string& path) {
    engine::Vec2 at;
    if (!UIScreenPoint(path, at)) return false;
    TapWorld(at);
    return true;
}

bool TestGame::TapWorldAt(const engine::Vec3& worldPos) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: no main camera for a tap in the world"});
        return false;
    }
    const engine::Vec2 size(engine::Screen::width(), engine::Screen::height());
    const engine::Vec3 screen = engine::WorldToScreenPoint(*camera, worldPos, size);
    // Points exactly on the screen's edge still count as visible.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) {
        lines_.push_back({engine::LogLevel::Error, "TestGame: the world point is not on the screen"});
        return false;
    }
    TapWorld(engine::Vec2(screen));
    return true;
}

int TestGame::CountLog(const std::string& part) const {
    int n = 0;
    // Counts lines, not occurrences: a line that contains the text twice adds one.
    for (const auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}
