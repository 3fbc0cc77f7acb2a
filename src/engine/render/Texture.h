#pragma once
// Texture: an RGBA8 image in memory, top row first. Sprites ("Atlas/UI/X" → .png) load as textures; the
// glyph atlas is one too. `version` goes up on every change so that the GPU copy knows to re-upload.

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
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t version = 1;
    uint64_t id() const { return id_; }

    void Touch() { ++version; }

    // Reads a PNG file (any colour type, converted to RGBA8); null with a logged error when it cannot.
    static std::shared_ptr<Texture> LoadPng(const std::string& file);

private:
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

// Writes RGBA8 pixels (top row first) as a PNG; false with a logged error when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
