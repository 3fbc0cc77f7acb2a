#pragma once
// TimelapseEncoder: writes a world's recorded frames as an MP4 video through FFmpeg's libraries — H.264
// where this FFmpeg can encode it, else MPEG-4 Visual — with the world's name fading in over the last
// second above a bar that fills meanwhile.
// Runs on whatever thread calls it; it touches no game state.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/timelapse/TimelapseTitle.h"

namespace timelapse {

struct EncodeJob {
    std::vector<std::string> files;  // JPEG frames, in order
    std::string output;              // the .mp4 to write
    int fps = 30;
    int threads = 2;
    TitleImage title;  // the world's name over the last second, with the bar; empty: none
};

struct EncodeResult {
    bool ok = false;
    bool cancelled = false;
    std::string message;  // what went wrong, in plain words; empty on success
    std::string codec;    // the encoder used ("libx264", "mpeg4", ...)
    int frames = 0;       // frames written
    int skipped = 0;      // damaged frames left out
};

// The video encoder this FFmpeg offers, best first; null when it has none the game can write.
const char* ChooseVideoEncoder();

// Encodes `job`; `progress` (may be empty) gets 0..1 as frames are written; a set `cancel` stops soon and
// leaves no file behind. The video is written beside `job.output` and renamed into place once whole.
EncodeResult EncodeTimelapse(const EncodeJob& job, const std::function<void(float)>& progress,
                             const std::atomic<bool>* cancel);

}  // namespace timelapse
