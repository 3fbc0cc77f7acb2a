/*
 * Builds sound clips and works out the playing time of WAV files by walking their RIFF chunks.
 * Load asks the asset store for a clip; FromFile makes one from a file name and is what the audio
 * module installs as the store's loader. A WAV that cannot be read or parsed still gives a clip,
 * with length 0.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
uint32_t U32(const char* p) {
    return static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8 | static_cast<uint8_t>(p[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}
uint16_t U16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

float WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[12];
    if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    // Walk the chunks; a damaged size ends the walk rather than seeking wildly.
    for (int guard = 0; guard < 64; ++guard) {
        char ch[8];
        if (!in.read(ch, 8)) return 0;
        uint32_t size = U32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return 0;
            byteRate = U32(fmt + 8);
            (void)U16(fmt);
            // RIFF pads odd-sized chunks to an even length, hence the extra byte in both seeks.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // 352800 data bytes at 176400 bytes per second give 2 seconds; a data chunk met before
            // a format chunk gives 0.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
    auto clip = std::make_shared<AudioClip>(file);
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0) clip->length = WavLength(file);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto c = AssetStore::LoadAs<AudioClip>(path, AssetKind::AudioClip);
    if (!c) Log::Error("Sound " + path + " is missing");
    return c;
}

}  // namespace engine
