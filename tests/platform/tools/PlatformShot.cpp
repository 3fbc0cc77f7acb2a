// platform_shot: the game drawn with one of the platform layer's pieces on screen, written as PNG.
//     platform_shot OUT.png privacy|box|landscape-box|custom|interstitial|banner [--lang CODE] [--size WxH]
// "privacy" is a first start: the privacy dialog over the loading window.

#include <cstdio>
#include <cstring>
#include <string>

#include "ShotGame.h"
#include "platform/PlatformManager.h"
#include "platform/ads/DesktopAdapter.h"
#include "platform/privacy/VideoBox.h"

// Exits with 2 when the arguments are too few or the game can't open, with 1 when it never gets
// ready or the PNG can't be written, and with 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: platform_shot OUT.png privacy|box|custom|interstitial|banner [--lang CODE] "
                     "[--size WxH]\n");
        return 2;
    }
    std::string out = argv[1], what = argv[2], lang = "en";
    int w = 540, h = 960;
    // Options are read in pairs from the fourth argument on. A last flag without a value is
    // ignored, and so is a pair with an unknown flag.
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lang")) lang = argv[i + 1];
        // A value that doesn't match keeps what was not read: "720" changes the width alone and
        // leaves the height at 960.
        if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    }
    PlatformSettings::Current().ads = PlatformSettings::Ads::Simulate;
    ShotGame shot;
    shot.agreed = what != "privacy";
    std::string error;
    if (!shot.Open(w, h, lang, error)) {
        std::fprintf(stderr, "platform_shot: %s\n", error.c_str());
        return 2;
    }
    if (what == "privacy") {
        // A fixed number of frames is run here instead of StepUntilReady, since the picture is of
        // the start still waiting for the player's agreement.
        shot.Step(90);
        return shot.WritePng(out, shot.Render()) ? 0 : 1;
    }
    if (!shot.StepUntilReady()) return 1;
    shot.Step(240);  // past the home advertisement
    PlatformManager* m = PlatformManager::Instance();
    // Replaced only once the game is ready, because the manager must exist. The canvas is looked
    // up at each call, not stored here.
    m->adapter = std::make_unique<DesktopAdapter>([m] { return m->CanvasTransform(); });
    if (what == "box" || what == "landscape-box") {
        m->showAd("box", {"box"});
        shot.Step(2);
        if (VideoBox* box = m->boxList[0].Get())
            for (int i = 0; i < 7; ++i) {
                // Seven quick taps fill the bar to about 4 × 0.8 + 3 × 0.5 = 4.7. That is under
                // the lowest threshold of 5, so the box stays on screen without a video.
                box->ClickBox();
                shot.Step(3);
            }
    } else if (what == "custom") {
        m->showAd("custom", {"customAd"});
    } else if (what == "interstitial") {
        m->showAd("interstitial", {"interstitialAd"});
    } else if (what == "banner") {
        m->showBanner(true);
    }
    // Gives the chosen piece time to appear before the one frame that is saved.
    shot.Step(20);
    return shot.WritePng(out, shot.Render()) ? 0 : 1;
}
