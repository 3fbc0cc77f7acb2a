// ship_shot: renders world 1 while the cargo ship delivers a package, and writes one frame as PNG.
// For the README and for looking at the run.
//     ship_shot OUT.png [FRAME] [WxH]      (FRAME: frames after the package was collected; the drops
//                                           start about 9 s = 550 frames later)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShotGame.h"
#include "framework/camera/CameraViewMgr.h"
#include "workers/FighterCtrl.h"
#include "world/FactoryViewMgr.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ship_shot OUT.png [FRAME] [WxH]\n");
        return 2;
    }
    const std::string out = argv[1];
    // The first-start tutorial has the camera ride the alloy lift for its first run: the package comes
    // once that is over, and FRAME counts from there.
    const int start = 1500;
    const int after = argc > 2 ? std::atoi(argv[2]) : 620;
    int width = 540, height = 960;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);

    ShotGame shot;
    std::string error;
    if (!shot.Open(width, height, "", error, /*firstStart=*/true)) {
        std::fprintf(stderr, "ship_shot: %s\n", error.c_str());
        return 2;
    }
    shot.Step(start);
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view) {
        std::fprintf(stderr, "ship_shot: no world view after %d frames\n", start);
        return 1;
    }
    FighterCtrl::Deliver(20.0f, 14.0f, 12.0f);
    shot.Step(after);
    const std::vector<uint8_t> px = shot.Render();
    FighterCtrl& ship = FighterCtrl::Of(*view);
    std::fprintf(stderr, "ship state %d, %d in the air\n", static_cast<int>(ship.State()), ship.InFlight());
    if (ship.transFighter) {
        engine::Vec3 p = ship.transFighter->position();
        std::fprintf(stderr, "ship at (%.2f, %.2f, %.2f)\n", p.x, p.y, p.z);
    }
    if (engine::Transform* cam = CameraViewMgr::Instance().transCamera.Get()) {
        engine::Vec3 p = cam->position(), r = cam->eulerAngles();
        std::fprintf(stderr, "camera at (%.2f, %.2f, %.2f) turned (%.1f, %.1f, %.1f)\n", p.x, p.y, p.z, r.x,
                     r.y, r.z);
    }
    return !px.empty() && shot.WritePng(out, px) ? 0 : 1;
}
