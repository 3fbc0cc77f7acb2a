#pragma once
// Audio: the sound backend of the process — SDL2_mixer when a device opens, otherwise a silent null
// backend that keeps the same bookkeeping (voices end after their clip's length) so that everything else
// behaves the same in CI and headless runs. The device is opened on a worker thread, so start-up never
// waits for it; sounds played before it is there keep the null bookkeeping, and music (looping voices)
// moves over to the device when it arrives. SDL2_mixer itself is loaded only then.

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
    // Starts opening the device unless `silent` and returns at once; the device is taken over by a later
    // Update (or WaitForDevice). Without a library or a device: one warning line and the null behaviour.
    static void Init(bool silent);
    // Waits until the open started by Init has finished and takes its result over.
    static void WaitForDevice();
    static void Shutdown();
    // Never null: the null backend, or the one that fronts the device being opened.
    static AudioBackend& Backend();
    static bool HasDevice();
    // A master volume over every voice, 0..1.
    static void SetMasterVolume(float volume);
    static float masterVolume();
    // Once per frame: takes over a device that has finished opening, then advances the backend.
    static void Update(float dt);
};

std::unique_ptr<AudioBackend> CreateNullAudioBackend();

}  // namespace engine
