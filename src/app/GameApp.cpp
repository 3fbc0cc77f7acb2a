/*
 * Brings the game up, steps it and takes it down again. Boot opens the log, the save store and the
 * assets, registers the start-up steps and frame stages, and only then loads the start scene that
 * relies on them. Frame is one step for whichever loop drives the game; RunHeadless is such a
 * loop, with a budget and exit codes. Shutdown belongs after Boot even when Boot failed, since the
 * store may be open by then. RunSaveTool uses the store alone and starts no game.
 */
#include "app/GameApp.h"

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/GameBinder.h"
#include "app/GameWiring.h"
#include "app/PlayableCheck.h"
#include "app/WindowState.h"
#include "app/WindowedRun.h"
#include "app/autoplay/AutoPlayReport.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/ProcessClock.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "framework/core/LaunchSteps.h"
#include "framework/core/ProcessReset.h"
#include "framework/lang/AccessMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveTransfer.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "platform/config/RemoteConfig.h"
#include "windows/MaterialMarks.h"
#include "windows/MinorWindowsLayer.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {
// Follows the Linux /proc link to the running program. When it cannot be read the result is empty,
// and FindAssets leaves out the folders next to the executable.
std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// A folder counts as assets when it holds the start scene's prefab, so an empty or unrelated
// folder called "assets" is passed over.
bool LooksLikeAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / (std::string(GameApp::kStartScene) + ".prefab.json"), ec);
}
}  // namespace

// A requested folder is taken without a look inside, so a wrong path ends in Boot's start scene
// error and not in assets from elsewhere. Otherwise the first candidate that holds the start scene
// wins, with SW_ASSETS ahead of the folders near the executable.
std::string GameApp::FindAssets(const std::string& requested) {
    if (!requested.empty()) return requested;
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("SW_ASSETS"); env && *env) candidates.emplace_back(env);
    std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        candidates.push_back(fs::path(exeDir) / "assets");
        candidates.push_back(fs::path(exeDir) / SW_ASSETS_FROM_BIN);  // installed: <prefix>/share/starwright
        candidates.push_back(fs::path(exeDir) / "../../../assets");
    }
    candidates.emplace_back(SW_SOURCE_ASSETS);
    candidates.emplace_back("assets");
    for (const auto& c : candidates)
        if (LooksLikeAssets(c)) return fs::weakly_canonical(c).string();
    // Nothing matched: the relative name is still returned, so Boot's error about the start scene
    // has a folder to name.
    return "assets";
}

// Follows the XDG convention, with an empty variable counted as unset. With neither variable set,
// the folder is relative to the working directory.
std::string GameApp::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "starwright").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/starwright").string();
    return "starwright-data";
}

void GameApp::StartOnWorld(int world) {
    // Runs right after FactoryMgr.Init in the same start-up row.
    LaunchSteps::AddStartup(StartupRow::Factory, 1, "StartOnWorld", [world] {
        FactoryMgr& fm = FactoryMgr::Instance();
        // The refresh comes after both ids are set, so that the info tested and unlocked below
        // belongs to the chosen world.
        fm.SetCurWorldID(world);
        fm.SetCurFactoryID(fm.GetFactoryIDFromWorldID(world));
        fm.RefreshCurFactoryInfo();
        if (fm.curFactoryInfo) fm.curFactoryInfo->UnLockWorld();
    });
}

// The order carries the dependencies: the log and the store need the data folder, and component
// types, layers and services must be in place before LoadScene creates objects that use them. A
// false return leaves booted_ unset, which Shutdown takes into account.
bool GameApp::Boot(const GameOptions& options, const std::function<void()>& wire) {
    options_ = options;
    Log::SetLevel(options.logLevel);
    // Every run is seeded and says with what, so that any run (a bot's stuck one above all) replays.
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    engine::Random::Seed(seed);

    dataDir_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    // Applies only when no data folder was named: --world together with one works on the save in
    // that folder.
    if (options.world && options.dataDir.empty()) {
        // A fresh game for testers and screenshots never touches the player's own save.
        std::string tmpl = (fs::temp_directory_path() / "starwright-world-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so it needs a writable
        // string, and every run gets a folder of its own.
        if (char* made = mkdtemp(tmpl.data())) dataDir_ = made;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + dataDir_ + ": " + ec.message() +
                   "; progress will not be kept");
    } else if (!Log::OpenFile((fs::path(dataDir_) / "starwright.log").string())) {
        Log::Error("Cannot write the log file in " + dataDir_);
    }
    Log::Info("Random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) +
              " replays this run)");
    // ec still holds the result of creating the data folder, so nothing in between may reuse it.
    // Without the folder the store is not opened and the settings get an empty path, but the start
    // goes on.
    if (!ec) LocalSave::Open((fs::path(dataDir_) / "save.db").string());
    AccessMgr::Instance().Load(ec ? std::string() : WindowSettingsFile(dataDir_));
    // Comes after Load, so that the option has the last word over a stored scale.
    if (options.uiScale) AccessMgr::Instance().OverrideUiScale(*options.uiScale);

    assetsDir_ = FindAssets(options.assetsDir);
    engine::AssetStore::SetRoot(assetsDir_);
    Log::Debug("Assets from " + assetsDir_);

    RegisterPresentationModules();
    RegisterGameComponents();
    RegisterGameLayers(options.lang);
    RegisterPlayableCheck();
    RegisterMinorWindows(options.cheats);
    BindGameServices(options);
    if (!options.configUrl.empty()) RemoteConfig::SetConfigUrlOverride(options.configUrl);
    if (wire) wire();
    if (options.world) StartOnWorld(*options.world);
    // How long a player waits for the game: the figure start-up work is measured by.
    mainState_ = false;
    // The high index places this behind the row's steps with lower ones, so their time is part of
    // the figure. The lambda keeps this, so the GameApp has to outlive the launch.
    LaunchSteps::AddStartup(StartupRow::MainState, 100, "StartupTime", [this] {
        mainState_ = true;
        char line[96];
        std::snprintf(line, sizeof line, "Main state reached %.3f s after the process started",
                      engine::ProcessClock::SecondsSinceStart());
        Log::Info(line);
    });
    MaterialMarks::Instance().Install();
    engine::Runtime::AddStage(engine::FrameStage::Animate, [] { MaterialMarks::Instance().Update(); });
    engine::Runtime::AddStage(engine::FrameStage::Triggers, [] { engine::Physics::StepTriggers(); });
    // The store gets its time from the wall clock and not from the frame's delta, which a run may
    // have fixed.
    engine::Runtime::AddStage(engine::FrameStage::AfterFrame, [] {
        LocalSave::Update(engine::WallClock::NowSecondsF());
        ShowSaveNotices();
    });

    auto scene = engine::AssetStore::LoadAs<engine::Prefab>(kStartScene, engine::AssetKind::Prefab);
    if (!scene) {
        Log::Error(std::string("The start scene ") + kStartScene + " is missing or broken in " + assetsDir_);
        return false;
    }
    // A scene can load and still lack what play needs. It is checked before LoadScene, so no
    // object of a damaged one is created, and the reason goes to LaunchSteps, where Failure() can
    // be asked for it.
    if (std::string why = UnplayableScene(*scene); !why.empty()) {
        LaunchSteps::Fail(DamagedDataMessage(why));
        return false;
    }
    engine::LoadScene(*scene);
    // Layout, animation and sound steps: the same in a window, headless and in tests.
    InstallPresentationStages();
    if (options.autoplay) AutoPlayer::Install(options.headless);
    if (options.autoplay && !options.report.empty()) {
        // The report states the step the run will use: the option, else the same default
        // RunHeadless falls back to, else 0 for a windowed run that follows real time.
        const float dt =
            options.fixedDt ? *options.fixedDt : (options.headless ? GameOptions::kDefaultFixedDt : 0.0f);
        // The step is rounded to six decimals because a float widened to double shows its error:
        // 0.02f becomes 0.01999999955, and 19999.99955 rounds to 20000, which gives 0.02 again.
        AutoPlayReport::Install(options.report,
                                {{"fixed_dt", std::round(dt * 1e6) / 1e6}, {"ads", options.ads}});
    }
    booted_ = true;
    return true;
}

// A fixed delta wins over the measured one, so game time advances by the same steps however fast
// the machine is.
void GameApp::Frame(float realDelta) {
    engine::Runtime::Frame(options_.fixedDt ? *options_.fixedDt : realDelta);
    ++framesRun_;
}

// Exit codes: 0 when the budget is spent, 1 when start-up failed, 2 when no budget was given, 3
// when the bot is stuck. If both frames and seconds are set, frames decide.
int GameApp::RunHeadless() {
    float dt = options_.fixedDt ? *options_.fixedDt : GameOptions::kDefaultFixedDt;
    options_.fixedDt = dt;
    // A stuck bot or a start-up that found nothing to play ends the run.
    auto stuck = [] {
        return !LaunchSteps::Failure().empty() || (AutoPlayer::Current() && AutoPlayer::Current()->stuck());
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = engine::FrameTime::UnscaledTime();
    if (options_.frames) {
        for (int64_t i = 0; i < *options_.frames && !stuck(); ++i) Frame(dt);
    } else if (options_.seconds) {
        // The budget counts game time from here. The 1e-9 in the loop's test absorbs rounding in
        // the summed deltas: with 10 s asked for, a clock at 9.9999999999 counts as done and no
        // extra frame runs.
        double until = engine::FrameTime::UnscaledTime() + *options_.seconds;
        while (engine::FrameTime::UnscaledTime() + 1e-9 < until && !stuck()) Frame(dt);
    } else {
        Log::Error("--headless needs --frames N or --seconds S");
        return 2;
    }
    // Asked before the bot, so a failed start-up returns 1 without a summary even when a bot is
    // installed.
    if (!LaunchSteps::Failure().empty()) return 1;
    if (AutoPlayer* bot = AutoPlayer::Current()) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Speed is game time over wall time: 600 game seconds in 12 wall seconds print as 50x. A
        // wall time of zero prints 0x instead of dividing by it.
        const double game = engine::FrameTime::UnscaledTime() - gameStart;
        std::printf("%s\nAutoplay: %.0f game s in %.1f wall s (%.0fx real time)\n", bot->Summary().c_str(),
                    game, wall, wall > 0 ? game / wall : 0.0);
        Log::Info(bot->Summary());
        // Finished before the stuck check returns, so a stuck run leaves its report too.
        if (AutoPlayReport* report = AutoPlayReport::Current()) report->Finish();
        // A stuck game is a bug: say so in the exit code.
        if (bot->stuck()) return 3;
    }
    return 0;
}

void GameApp::Shutdown() {
    // Boot can fail after it has opened the store, so this path still closes it. A second call
    // after a full shutdown also ends here, because booted_ is cleared below.
    if (!booted_) {
        LocalSave::Close();
        return;
    }
    // A windowed run's report; a headless run wrote it at its end already (again is harmless).
    if (AutoPlayReport* report = AutoPlayReport::Current()) report->Finish();
    // Raised while the scene still stands, so listeners can use its objects when they hear of the
    // quit.
    engine::AppEvents::RaiseQuit();
    // Tear the scene down now, while everything its behaviours may call is still alive; what they write
    // on the way out still reaches the store's last flush.
    engine::Scene::Current().Clear();
    // Also drops routines and tweens that the scene's teardown may have started, before the store
    // they might use is closed.
    engine::RoutineScheduler::Clear();
    engine::TweenManager::KillAll();
    LocalSave::Close();
    booted_ = false;
    Log::OpenFile("");
}

// importSave decides the direction: when it is set the save is replaced and exportSave is ignored,
// otherwise the save is exported.
int GameApp::RunSaveTool(const GameOptions& options) {
    Log::SetLevel(options.logLevel);
    const std::string dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    const std::string save = (fs::path(dir) / "save.db").string();
    auto fail = [](const std::string& error) {
        std::fprintf(stderr, "starwright: %s\n", error.c_str());
        return 1;
    };
    std::error_code ec;
    SaveTransfer::Values values;
    std::string error;
    if (!options.importSave.empty()) {
        // The whole file is checked before the save is touched.
        if (!SaveTransfer::ReadFile(options.importSave, values, error)) return fail(error);
        // Reached only once the import file has been read, so a bad file does not leave a new,
        // empty data folder behind.
        fs::create_directories(dir, ec);
    } else if (!fs::exists(save, ec)) {
        return fail("there is no save to export in " + dir);
    }
    if (!LocalSave::Open(save)) {
        // A store that did not open properly must not be written back over the file, hence this
        // instead of the usual Close.
        LocalSave::Store().CloseWithoutSaving();
        return fail("cannot use the save " + save + " (see the lines above)");
    }
    // For an import this is the number of values read from the file; an export starts at 0 and
    // fills it in through the pointer.
    size_t count = values.size();
    bool ok = options.importSave.empty()
                  ? SaveTransfer::Export(LocalSave::Store(), options.exportSave, error, &count)
                  : SaveTransfer::Replace(LocalSave::Store(), values, error);
    // Closed before the result is looked at, so a failed transfer does not leave the store open
    // either.
    LocalSave::Close();
    if (!ok) return fail(error);
    if (options.importSave.empty())
        std::printf("starwright: wrote %zu values of %s to %s\n", count, save.c_str(),
                    options.exportSave.c_str());
    else
        std::printf(
            "starwright: replaced %s with the %zu values of %s (the previous save is the newest backup)\n",
            save.c_str(), count, options.importSave.c_str());
    return 0;
}

int GameApp::RunHeadlessGame(const GameOptions& options) {
    // The same scene and logic as the windowed mode, with nothing drawn or heard: texts are laid out
    // without fonts, and nothing draws them.
    engine::ui::FontLibrary::SetEstimatedMetrics(true);
    engine::NullRenderer nullRenderer;
    // nullRenderer lives on this stack, so the pointer has to be cleared before the return. That
    // happens after Shutdown, because the teardown may still ask for the current renderer.
    engine::Renderer::SetCurrent(&nullRenderer);
    GameApp app;
    int code = 1;
    // A failed Boot leaves the code at 1, and Shutdown still runs to close what was opened.
    if (app.Boot(options)) code = app.RunHeadless();
    app.Shutdown();
    engine::Renderer::SetCurrent(nullptr);
    engine::ui::FontLibrary::SetEstimatedMetrics(false);
    return code;
}

namespace {
// Takes the two down in the reverse of the order in which Boot installs them.
void UninstallBot() {
    AutoPlayReport::Uninstall();
    AutoPlayer::Uninstall();
}

// These settings are static and outlive a GameApp; left alone, one test's skybox, input state,
// pointers or tap observer would reach the next test.
void ResetPresentationGlobals() {
    engine::RenderSettings::SetSkybox(nullptr);
    engine::Input::Reset();
    engine::ui::EventSystem::ResetPointers();
    engine::ui::Button::SetTapObserver({});
}
}  // namespace

void GameApp::ResetProcessState() { ProcessReset::Run({&UninstallBot, &ResetPresentationGlobals}); }
