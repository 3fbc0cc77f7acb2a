/*
 * Reads and writes PNG images through libpng's simplified API. LoadPng checks the header, takes
 * the size and remembers the path; EnsurePixels opens the file again and decodes it when the
 * pixels are first needed. Both go through BeginRead, which leaves an open read behind on success,
 * so its caller must finish or free the image.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

// Starts at 1, so 0 is not handed out; atomic, so textures made on different threads still get
// different ids.
uint64_t Texture::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

namespace {
// Opens a PNG and reads its header; false with a logged error when it is not a PNG of a usable size.
bool BeginRead(const std::string& file, png_image& image) {
    image = png_image{};
    // libpng rejects an image struct whose version is not set.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Log::Error("Cannot read the image " + file + ": " + image.message);
        return false;
    }
    // Replaces the format found in the file, which makes libpng convert other colour types while
    // decoding.
    image.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes rather than allocate gigabytes for a damaged header.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        // The read is open by now and has to be released here. At the largest accepted size, 8192
        // by 8192, the pixels take 256 MiB.
        png_image_free(&image);
        Log::Error("The image " + file + " has an unusable size");
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
    png_image image;
    if (!BeginRead(file, image)) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->width = static_cast<int>(image.width);
    tex->height = static_cast<int>(image.height);
    tex->pendingFile_ = file;
    png_image_free(&image);
    return tex;
}

bool Texture::EnsurePixels() const {
    if (!pendingFile_.empty()) {
        std::string file;
        file.swap(pendingFile_);  // one attempt, whatever comes of it
        png_image image;
        if (!BeginRead(file, image)) return false;
        // Width and height were already given out by LoadPng, so a file replaced by one of another
        // size is refused rather than decoded into a buffer of the wrong size.
        if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
            png_image_free(&image);
            Log::Error("The image " + file + " changed size since it was loaded");
            return false;
        }
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            Log::Error("Cannot decode the image " + file + ": " + image.message);
            png_image_free(&image);
            pixels.clear();
            return false;
        }
    }
    // Also the answer for textures built in memory, and for later calls after a failed decode: the
    // path is gone and the pixels are empty, so they return false without logging again.
    return width > 0 && height > 0 && pixels.size() >= static_cast<size_t>(width) * height * 4;
}

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("Cannot write " + file + ": no image");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows; bytes beyond width * height * 4 are ignored.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) {
        Log::Error("Cannot write " + file + ": " + image.message);
        return false;
    }
    return true;
}

}  // namespace engine
