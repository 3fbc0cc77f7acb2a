#include "app/WindowedRun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/FrameLog.h"
#include "app/GameApp.h"
#include "app/WindowState.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/timelapse/TimelapseRecorder.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ProcessClock.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/window/EventPump.h"
#include "engine/window/FramePacer.h"
#include "engine/window/Window.h"
#include "framework/core/LaunchSteps.h"

using engine::Log;

namespace {
constexpr const char* kDefaultSky = "Material/Sky";
}

void RegisterPresentationModules() {
    engine::RenderModule::Register();
    engine::AudioModule::Register();
    engine::ui::RegisterUiComponents();
    // Sprites know their size from the file's header, before (and without) decoding their pixels.
    engine::ui::Image::SetSpriteSizeResolver([](const engine::Asset& sprite) {
        auto* tex = dynamic_cast<const engine::Texture*>(&sprite);
        return tex ? engine::Vec2(static_cast<float>(tex->width), static_cast<float>(tex->height))
                   : engine::Vec2(0);
    });
}

void InstallPresentationStages() {
    // Calling again replaces the stages instead of doubling them (ids outlive Runtime::ClearStages, so a
    // stale id is simply not found).
    static std::vector<int> installed;
    for (int id : installed) engine::Runtime::RemoveStage(id);
    installed.clear();
    // The start scene may name its sky (a Skybox component); otherwise the default space backdrop, in
    // headless runs too, so that code turning the sky finds the same material in both modes.
    if (!engine::RenderSettings::skybox())
        if (auto sky = engine::AssetStore::LoadAs<engine::Material>(kDefaultSky, engine::AssetKind::Material))
            engine::RenderSettings::SetSkybox(sky);
    // Layout and draw lists before anything is drawn; headless runs need the layout for hit tests too.
    installed.push_back(engine::ui::InstallUiStage());
    installed.push_back(
        engine::Runtime::AddStage(engine::FrameStage::Animate, [] { engine::RenderModule::Animate(); }));
    installed.push_back(engine::Runtime::AddStage(
        engine::FrameStage::AfterFrame, [] { engine::Audio::Update(engine::FrameTime::UnscaledDelta()); }));
}

namespace {
// The window as the player left it last time: a screenshot is of the size asked for, and a throwaway
// --world game keeps nothing.
struct KeptWindow {
    std::string file;  // empty: nothing kept
    WindowState state;
    std::string warning;

    KeptWindow(const GameOptions& o, bool shooting) {
        state.width = o.windowWidth;
        state.height = o.windowHeight;
        if (shooting || (o.world && o.dataDir.empty())) return;
        file = WindowSettingsFile(o.dataDir.empty() ? GameApp::DefaultDataDir() : o.dataDir);
        state = LoadWindowState(file, state, &warning);
        if (o.windowGiven) {
            state.width = o.windowWidth;
            state.height = o.windowHeight;
        }
        std::vector<ScreenRect> displays;
        for (const engine::WindowRect& r : engine::Window::DisplayBounds())
            displays.push_back({r.x, r.y, r.width, r.height});
        state = PlaceOnScreen(state, displays);
    }

    void Save(const engine::Window& window, const engine::WindowRect& windowed) {
        if (file.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        WindowState s;
        s.fullscreen = window.IsFullscreen();
        const engine::WindowRect r = s.fullscreen ? windowed : window.Placement();
        if (r.width <= 0 || r.height <= 0) return;
        s.width = r.width;
        s.height = r.height;
        s.x = r.x;
        s.y = r.y;
        SaveWindowState(file, s);
    }
};
}  // namespace

int RunWindowed(const GameOptions& options) {
    const bool shooting = !options.screenshot.empty();
    const int64_t shotFrame = options.atFrame.value_or(1);

    KeptWindow kept(options, shooting);
    engine::Window window;
    engine::WindowOptions wo;
    wo.title = "Starwright";
    wo.width = kept.state.width;
    wo.height = kept.state.height;
    wo.x = kept.state.x;
    wo.y = kept.state.y;
    wo.fullscreen = kept.state.fullscreen;
    // Start-up frames go as fast as they can: the loading window's rows advance one a frame, and a frame
    // held to the display's refresh would only keep the player waiting. Vsync comes on with the game.
    wo.vsync = false;
    wo.hidden = shooting;
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "starwright: cannot run windowed: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::CreateGlRenderer();
    if (!renderer->Init()) {
        std::fprintf(stderr, "starwright: cannot run windowed: the OpenGL 3.3 renderer did not start\n");
        return 2;
    }
    engine::Renderer::SetCurrent(renderer.get());
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    engine::Screen::SetSize(w, h);
    engine::Input::Reset();
    engine::Input::SetScreenSize(w, h);
    engine::Audio::Init(shooting);  // screenshots stay silent

    GameOptions run = options;
    // A screenshot is of a known frame: fixed steps, whatever the machine's speed.
    if (shooting && !run.fixedDt) run.fixedDt = GameOptions::kDefaultFixedDt;
    // The loading rows come one a frame: their frames make no warm-up draws, which wait for the row that
    // waits anyway (the agreement and the platform's services) and are made while it waits.
    if (!shooting) renderer->HoldWarmUp(true);
    auto warmWhileWaiting = [&renderer] {
        LaunchSteps::AddStartup(StartupRow::Agreement, -1, "WarmUpShaders",
                                [r = renderer.get()] { r->HoldWarmUp(false); });
    };
    GameApp app;
    if (!app.Boot(run, warmWhileWaiting)) {
        app.Shutdown();
        engine::Renderer::SetCurrent(nullptr);
        engine::Audio::Shutdown();
        return 1;
    }
    engine::Renderer::SetCanvasPointerSource(
        [](std::vector<const engine::ui::CanvasDraw*>& out) { engine::ui::CollectDrawListPointers(out); });
    if (!kept.warning.empty()) Log::Warning(kept.warning);
    // Where the window was before it went fullscreen: what the next start opens as a window.
    engine::WindowRect windowed{kept.state.x.value_or(0), kept.state.y.value_or(0), kept.state.width,
                                kept.state.height};
    if (!window.IsFullscreen()) windowed = window.Placement();

    engine::EventPump pump(window);
    bool running = true;
    int64_t rendered = 0;
    int exitCode = 0;
    engine::Runtime::AddStage(engine::FrameStage::PollEvents, [&] {
        if (!pump.Poll()) running = false;
        if (engine::Input::GetKeyDown(engine::Key::F11)) {
            if (!window.IsFullscreen()) windowed = window.Placement();
            window.SetFullscreen(!window.IsFullscreen());
        }
        engine::ui::FeedTouches(engine::Input::pointerTouches());
        if (float wheel = engine::Input::mouseScrollDelta(); wheel != 0)
            engine::ui::EventSystem::Scroll(engine::Input::mousePosition(), engine::Vec2(0, wheel));
    });
    // A minimised window shows nothing: draw nothing, while the game goes on at the same pace. A screenshot
    // is drawn whatever the window's state.
    auto hidden = [&] { return !shooting && (pump.paused() || window.IsMinimized()); };
    bool drew = false;
    engine::Runtime::AddStage(engine::FrameStage::Render, [&] {
        drew = !hidden();
        if (!drew) return;
        int pw = 0, ph = 0;
        window.DrawableSize(pw, ph);
        renderer->RenderFrame(pw, ph);
        ++rendered;
        if (shooting && rendered == shotFrame) {
            std::vector<uint8_t> pixels;
            if (!renderer->ReadPixels(pw, ph, pixels) ||
                !engine::WritePng(options.screenshot, pw, ph, pixels)) {
                std::fprintf(stderr, "starwright: cannot write the screenshot %s\n",
                             options.screenshot.c_str());
                exitCode = 1;
            } else {
                Log::Info("Screenshot of frame " + std::to_string(rendered) + " written to " +
                          options.screenshot);
            }
            running = false;
        }
    });

    // The time-lapse: recorded in every windowed game, after the frame is drawn. A screenshot run is too
    // short to be worth one.
    if (!shooting) timelapse::TimelapseRecorder::Install(app.dataDir(), *renderer, options.timelapse);

    // Paced to the display's refresh (or --fps): vsync alone does not hold every display back, and a
    // minimised window is not held back at all. Screenshots run their fixed steps as fast as they can.
    engine::FramePacer pacer(options.fps ? *options.fps : window.RefreshRate());
    if (!shooting)
        Log::Info("Frames paced to " + std::to_string(static_cast<int>(pacer.rate())) + " a second");
    FrameLog frameLog;
    if (!options.frameLog.empty()) frameLog.Open(options.frameLog);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool shownFirst = false;
    bool paced = false;  // from the main state on
    while (running) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        app.Frame(dt);
        const auto worked = Clock::now();
        if (options.frames && app.framesRun() >= *options.frames) running = false;
        if (options.seconds && engine::FrameTime::UnscaledTime() >= *options.seconds) running = false;
        if (AutoPlayer* bot = AutoPlayer::Current(); bot && bot->stuck()) {
            running = false;
            exitCode = 3;  // a stuck game is a bug
        }
        if (!LaunchSteps::Failure().empty()) {
            running = false;
            exitCode = 1;  // nothing to play: the reason is in the log
        }
        if (drew) {
            window.SwapBuffers();
            if (!shownFirst) {
                shownFirst = true;
                char line[96];
                std::snprintf(line, sizeof line, "First frame shown %.3f s after the process started",
                              engine::ProcessClock::SecondsSinceStart());
                Log::Info(line);
            }
        }
        if (frameLog.open() && drew) {
            using Ms = std::chrono::duration<double, std::milli>;
            frameLog.Add(Ms(worked - now).count(), Ms(Clock::now() - worked).count(),
                         static_cast<double>(dt) * 1e3);
        }
        if (pump.TakeDisplayChanged() && !options.fps) pacer.SetRate(window.RefreshRate());
        if (!paced && !shooting && app.reachedMainState()) {
            paced = true;
            window.SetVsync(true);
        }
        if (paced && running) pacer.Wait();
    }
    frameLog.Close();
    kept.Save(window, windowed);
    timelapse::TimelapseRecorder::Uninstall();
    app.Shutdown();
    engine::Renderer::SetCanvasPointerSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer.reset();
    engine::Audio::Shutdown();
    window.Close();
    return exitCode;
}
