#pragma once
// Texture: an RGBA8 image in memory, top row first. Sprites ("Atlas/UI/X" → .png) load as textures. A
// texture read from a file knows its size at once but decodes its pixels only when first asked for them
// (the first upload), so that runs which draw nothing never pay for decoding. `version` goes up on every
// change so that the GPU copy knows to re-upload.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height);
    AssetKind kind() const override { return AssetKind::Sprite; }

    int width = 0;
    int height = 0;
    // width * height * 4; for a texture read from a file, empty until EnsurePixels() (decoding fills a
    // cache and changes nothing else, hence mutable).
    mutable std::vector<uint8_t> pixels;
    uint64_t version = 1;
    uint64_t id() const { return id_; }

    void Touch() { ++version; }

    // Decodes the pixels of a texture read from a file, once. True when the pixels are there; false
    // (logged once) when the file no longer decodes.
    bool EnsurePixels() const;

    // Reads a PNG file's header (any colour type; the pixels decode to RGBA8 on first use); null with a
    // logged error when it is not a usable PNG.
    static std::shared_ptr<Texture> LoadPng(const std::string& file);

private:
    uint64_t id_ = NextId();
    mutable std::string pendingFile_;  // still to decode
    static uint64_t NextId();
};

// Writes RGBA8 pixels (top row first) as a PNG; false with a logged error when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
