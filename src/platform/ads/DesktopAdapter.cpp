#include "platform/ads/DesktopAdapter.h"

#include "engine/sdl/SdlLibrary.h"

#include <utility>

#include "ads/layer/SimulatedVideo.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/ads/PlatformUi.h"
#include "platform/ads/StandInAd.h"

#ifndef SW_PRIVACY_URL
#define SW_PRIVACY_URL ""
#endif

using engine::Log;

std::string DesktopAdapter::getPrivacyUrl() { return SW_PRIVACY_URL; }

void DesktopAdapter::showVideo(AdCallback cb) {
    // The wrapper can always be called, even when the caller gave no callback.
    SimulatedVideo::Play([cb = std::move(cb)](int32_t code, const std::string& error) {
        if (cb) cb(code, error);
    });
}

void DesktopAdapter::showBanner() {
    // The old strip goes first; once banner_ is overwritten nothing here could remove it.
    hideBanner();
    banner_ = PlatformUi::Spawn("StandInBanner", canvas_());
    if (banner_.Get()) Log::Info("DesktopAdapter: stand-in banner shown");
}

void DesktopAdapter::hideBanner() {
    if (engine::GameObject* b = banner_.Get()) b->scene().Destroy(b);
    banner_ = nullptr;
}

void DesktopAdapter::showInterstitialAd(AdCallback cb) {
    StandInAd::Show("StandInInterstitial", canvas_(), std::move(cb), "插屏广告关闭");
}

void DesktopAdapter::showCustomAd(engine::Vec3, engine::Vec2, AdCallback cb) {
    // One custom ad at a time: the one still up counts as closed.
    if (StandInAd* old = custom_.Get()) old->Finish(0, "原生广告关闭");
    // On failure Show has already answered the callback and returns null, which leaves custom_
    // empty.
    custom_ = StandInAd::Show("StandInCustomAd", canvas_(), std::move(cb), "原生广告关闭");
}

void DesktopAdapter::vibrate(const std::string& type) {
    if (!engine::sdl::Loaded() || !SDL_WasInit(SDL_INIT_VIDEO)) return;  // headless: no devices
    // The controller subsystem is started by the first vibration that needs it; SDL returns 0 on
    // success, so any other value gives up quietly.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    // Static, so the opened pad is kept between calls and shared by all instances.
    static SDL_GameController* pad = nullptr;
    // An unplugged pad is closed and forgotten, which lets the loop below pick another.
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    // Stops at the first pad that opens; one that fails to open leaves null and the search goes
    // on.
    for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    if (!pad) return;
    // Out of 65535, "light" gives 12288 (about 19%) and any other type 36864 (about 56%), on both
    // motors for 40 ms.
    const Uint16 strength = type == "light" ? 0x3000 : 0x9000;
    if (SDL_GameControllerRumble(pad, strength, strength, 40) != 0)
        Log::Debug("vibrate: no rumble on this pad");
}

void DesktopAdapter::exitGame() {
    if (exitDialog_.Get()) return;
    engine::GameObject* dialog = PlatformUi::Spawn("ExitDialog", canvas_());
    if (!dialog) return;
    exitDialog_ = dialog;
    engine::Ref<engine::GameObject> ref(dialog);
    if (engine::ui::Button* yes = PlatformUi::ButtonAt(dialog, "Card/BtnQuit")) {
        yes->onClick.AddListener([this, ref] {
            if (engine::GameObject* d = ref.Get()) d->scene().Destroy(d);
            Log::Info("DesktopAdapter: the player quits");
            if (quit) {
                quit();
            } else if (engine::sdl::Loaded()) {
                // Posts the event that closing the window produces, so the main loop handles both
                // alike; a set `quit` replaces this.
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
            }
        });
    }
    if (engine::ui::Button* no = PlatformUi::ButtonAt(dialog, "Card/BtnCancel")) {
        no->onClick.AddListener([ref] {
            if (engine::GameObject* d = ref.Get()) d->scene().Destroy(d);
        });
    }
}

bool DesktopAdapter::isExitDialogShowing() const {
    const engine::GameObject* d = exitDialog_.Get();
    // The handle can still reach a dialog already marked for destruction, so that one is counted
    // as gone.
    return d && !d->IsDestroying();
}
