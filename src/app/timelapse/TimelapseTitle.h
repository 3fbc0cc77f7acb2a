#pragma once
// TimelapseTitle: the world's name as the video shows it over its last second — white type in the game's
// fonts with a soft dark shadow, so that it reads on a bright station and on empty space alike. Drawn
// once on the main thread (text shaping lives there) into an image the encoder blends in on its own
// thread.

#include <string>

#include "app/timelapse/FrameJpeg.h"

namespace timelapse {

struct TitleImage {
    RgbaImage image;      // straight alpha; empty when there is no title
    int top = 0;          // its top row in a frame of the size it was made for
    int frameHeight = 0;  // that frame's height
    int fontSize = 0;     // pixels per em it was drawn at
    bool empty() const { return image.rgba.empty(); }
};

// `text` on one line for frames of this size, at most kTitleSize pixels tall and shrunk to fit the
// width; its place is above the closing bar. Empty without fonts or text. Main thread only.
constexpr int kTitleSize = 34;
TitleImage RenderTitle(const std::string& text, int frameWidth, int frameHeight);

// World `worldId`'s name in the player's language ("World 3", "Welt 3", ...).
std::string WorldTitle(int worldId);

// Blends `title` into `frame` at `opacity` (0..1); a frame of another width gets it centred.
void BlendTitle(RgbaImage& frame, const TitleImage& title, float opacity);

}  // namespace timelapse
