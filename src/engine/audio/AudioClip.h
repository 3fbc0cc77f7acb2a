#pragma once
// AudioClip: a sound file ("Sound/Name" → .ogg or .wav). The audio backend decodes it on first play; the
// length is read from the file where the format tells it.

#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    explicit AudioClip(std::string file) : file_(std::move(file)) {}
    AssetKind kind() const override { return AssetKind::AudioClip; }
    const std::string& sourceFile() const { return file_; }
    // Seconds; 0 when the format does not say (the null backend then treats it as instant).
    float length = 0;
    bool failed = false;  // the backend could not decode it; logged once

    // Reads a WAV header for the length; other formats keep 0.
    static std::shared_ptr<AudioClip> FromFile(const std::string& file);
    static std::shared_ptr<AudioClip> Load(const std::string& path);

private:
    std::string file_;
};

}  // namespace engine
