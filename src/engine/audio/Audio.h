#pragma once
// Audio: the sound backend of the process — SDL2_mixer when a device opens, otherwise a silent null
// backend that keeps the same bookkeeping (voices end after their clip's length) so that everything else
// behaves the same in CI and headless runs.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// A playing sound; 0 is none.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual VoiceId Play(AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once per frame with the real delta.
    virtual void Update(float dt) {}
    virtual void StopAll() = 0;
};

class Audio {
public:
    // Opens the device unless `silent`; falls back to the null backend (logged) when there is none.
    static void Init(bool silent);
    static void Shutdown();
    // Never null: the null backend until Init opens a device.
    static AudioBackend& Backend();
    static bool HasDevice();
    // A master volume over every voice, 0..1.
    static void SetMasterVolume(float volume);
    static float masterVolume();
    static void Update(float dt) { Backend().Update(dt); }
};

std::unique_ptr<AudioBackend> CreateNullAudioBackend();

}  // namespace engine
