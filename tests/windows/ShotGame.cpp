/*
 * Boots the whole game against a hidden OpenGL window and hands back rendered frames as pixel
 * buffers, so tests can look at what a player would see. Open has to succeed before anything is
 * stepped or rendered, because it creates the renderer and the app that the other methods use
 * unchecked. Time moves only through Step, by one fixed delta per frame, while Render draws the
 * current state. The renderer, canvas source and screen size are process-wide, so the destructor
 * detaches the first two.
 */
#include "ShotGame.h"

#include <unistd.h>

#include "app/WindowedRun.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDrawList.h"
#include "framework/core/Launch.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

// Also copes with an Open that stopped early: app_ may be null and data_ empty. The renderer goes
// before the window closes, while its GL context still exists.
ShotGame::~ShotGame() {
    if (app_) {
        app_->Shutdown();
        app_->ResetProcessState();
    }
    engine::Renderer::SetCanvasSource({});
    engine::Renderer::SetCurrent(nullptr);
    renderer_.reset();
    window_.Close();
    if (!data_.empty()) std::filesystem::remove_all(data_);
}

bool ShotGame::Open(int width, int height, const std::string& lang, std::string& error, bool firstStart,
                    std::optional<int> world) {
    engine::WindowOptions wo;
    wo.title = "window shot";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.hidden = true;
    if (!window_.Open(wo, error)) return false;
    renderer_ = engine::CreateGlRenderer();
    if (!renderer_->Init()) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    engine::Renderer::SetCurrent(renderer_.get());
    window_.DrawableSize(w_, h_);
    engine::Screen::SetSize(w_, h_);
    // The process id keeps parallel runs apart and n keeps games within one process apart: process
    // 1234 uses "..._1234_0", then "..._1234_1".
    static int n = 0;
    data_ = std::filesystem::temp_directory_path() /
            ("sw_window_shot_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(data_);
    RegisterPresentationModules();
    GameOptions options;
    options.fixedDt = GameOptions::kDefaultFixedDt;
    options.dataDir = data_.string();
    options.lang = lang;
    options.world = world;
    options.logLevel = engine::LogLevel::Warning;
    app_ = std::make_unique<GameApp>();
    // Seeds the save through the hook given to Boot. `agreed` is read through `this` when the hook
    // runs, so set it before Open.
    auto wire = [this, firstStart] {
        if (!firstStart) LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true);
        if (agreed) LocalSave::SetInt("agreeUserAgreement", 1);
    };
    if (!app_->Boot(options, wire)) {
        error = "the game did not boot";
        return false;
    }
    InstallPresentationStages();
    if (!engine::RenderSettings::skybox())
        if (auto sky =
                engine::AssetStore::LoadAs<engine::Material>("Material/Sky", engine::AssetKind::Material))
            engine::RenderSettings::SetSkybox(sky);
    engine::Renderer::SetCanvasSource(
        [](std::vector<engine::ui::CanvasDraw>& list) { engine::ui::CollectDrawLists(list); });
    return true;
}

void ShotGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->Frame(GameOptions::kDefaultFixedDt);
}

bool ShotGame::StepUntilReady(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Launch* launch = Launch::Instance();
        if (launch && launch->isAllInit) return true;
        Step(1);
    }
    return false;
}

std::vector<uint8_t> ShotGame::Render() {
    engine::ui::UpdateCanvases();
    renderer_->RenderFrame(w_, h_);
    std::vector<uint8_t> px;
    // Read before the swap, since the back buffer's content is undefined afterwards.
    renderer_->ReadPixels(w_, h_, px);
    window_.SwapBuffers();
    return px;
}

bool ShotGame::WritePng(const std::string& file, const std::vector<uint8_t>& px) const {
    return engine::WritePng(file, w_, h_, px);
}
