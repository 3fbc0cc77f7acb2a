#pragma once
// FrameJpeg: one time-lapse frame as a JPEG in memory, through libavcodec's MJPEG coder, so that a world's
// frames stay small on disk (a few tens of kilobytes each at 360 × 640).

#include <cstdint>
#include <string>
#include <vector>

namespace timelapse {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// The image as JPEG bytes; empty (with `error` set) when it cannot be coded.
std::vector<uint8_t> EncodeJpeg(const RgbaImage& image, std::string& error);
// The JPEG's pixels; false with `error` when the bytes are not a whole, readable JPEG.
bool DecodeJpeg(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error);
// Keeps FFmpeg's own messages off the console (once per process).
void QuietFfmpegLog();

}  // namespace timelapse
