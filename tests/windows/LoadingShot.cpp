// loading_shot: renders the game's first frames and writes one frame as PNG, for looking at the loading
// screen.
//     loading_shot OUT.png [FRAME] [WxH]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShotGame.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: loading_shot OUT.png [FRAME] [WxH]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int frame = argc > 2 ? std::atoi(argv[2]) : 3;
    int width = 540, height = 960;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);

    ShotGame shot;
    std::string error;
    // A first start, as a new player sees it.
    if (!shot.Open(width, height, "", error, /*firstStart=*/true)) {
        std::fprintf(stderr, "loading_shot: %s\n", error.c_str());
        return 2;
    }
    shot.Step(frame);
    const std::vector<uint8_t> px = shot.Render();
    return !px.empty() && shot.WritePng(out, px) ? 0 : 1;
}
