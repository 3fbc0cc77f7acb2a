#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

// Leak-checker builds: SDL's audio and bus libraries keep a few allocations for the life of the process.
// Weak: the window module carries the same list.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libLLVM-15."
           "so\n"
           "leak:libX11.so\n";
}

namespace engine {
namespace {

float g_master = 1.0f;

// Sends stderr to /dev/null for its lifetime (POSIX); does nothing where that is not possible.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__) && !defined(__ANDROID__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) && !defined(__ANDROID__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class NullBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    VoiceId Play(AudioClip& clip, bool loop, float) override {
        VoiceId id = next_++;
        voices_[id] = Voice{loop, clip.length};
        return id;
    }
    void Stop(VoiceId v) override { voices_.erase(v); }
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId v) const override { return voices_.count(v) > 0; }
    void Update(float dt) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            it->second.left -= dt;
            if (!it->second.loop && it->second.left <= 0)
                it = voices_.erase(it);
            else
                ++it;
        }
    }
    void StopAll() override { voices_.clear(); }

private:
    struct Voice {
        bool loop;
        float left;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

// Voices are mixer channels; the id carries a serial so that a reused channel is not stopped by the
// holder of an old voice.
class MixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool Open() {
        // The sound libraries print pages of their own complaints to stderr on a machine without a
        // sound card; the reason comes back through SDL_GetError and is logged in one line instead.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        serial_.assign(kChannels, 0);
        return true;
    }
    const std::string& error() const { return error_; }
    const char* name() const override { return "SDL_mixer"; }

    VoiceId Play(AudioClip& clip, bool loop, float volume) override {
        if (clip.failed) return 0;
        Mix_Chunk*& chunk = chunks_[clip.sourceFile()];
        if (!chunk) {
            chunk = Mix_LoadWAV(clip.sourceFile().c_str());
            if (!chunk) {
                clip.failed = true;
                chunks_.erase(clip.sourceFile());
                Log::Error("Cannot play the sound " +
                           (clip.path().empty() ? clip.sourceFile() : clip.path()) + ": " + Mix_GetError());
                return 0;
            }
            if (clip.length <= 0) {
                int freq = 0, ch = 0;
                Uint16 fmt = 0;
                Mix_QuerySpec(&freq, &fmt, &ch);
                int bytes = (SDL_AUDIO_BITSIZE(fmt) / 8) * ch;
                if (freq > 0 && bytes > 0) clip.length = static_cast<float>(chunk->alen) / (freq * bytes);
            }
        }
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
        Mix_Volume(channel, ToMix(volume));
        return (static_cast<VoiceId>(++serial_[channel]) << 8) | static_cast<VoiceId>(channel + 1);
    }
    void Stop(VoiceId v) override {
        if (int ch = Channel(v); ch >= 0) Mix_HaltChannel(ch);
    }
    void SetVolume(VoiceId v, float volume) override {
        if (int ch = Channel(v); ch >= 0) Mix_Volume(ch, ToMix(volume));
    }
    bool IsPlaying(VoiceId v) const override {
        int ch = Channel(v);
        return ch >= 0 && Mix_Playing(ch);
    }
    void StopAll() override { Mix_HaltChannel(-1); }

private:
    static int ToMix(float v) {
        return static_cast<int>(std::clamp(v * g_master, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    }
    int Channel(VoiceId v) const {
        if (v == 0) return -1;
        int ch = static_cast<int>(v & 0xff) - 1;
        if (ch < 0 || ch >= kChannels || serial_[ch] != (v >> 8)) return -1;
        return ch;
    }
    std::vector<uint64_t> serial_;
    std::map<std::string, Mix_Chunk*> chunks_;  // decoded once per file, freed with the device
    std::string error_;
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> b = CreateNullAudioBackend();
    return b;
}
bool g_device = false;

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() { return std::make_unique<NullBackend>(); }

void Audio::Init(bool silent) {
    Shutdown();
    if (silent) return;
    auto mixer = std::make_unique<MixerBackend>();
    if (!mixer->Open()) {
        Log::Warning("No audio device (" + mixer->error() + "); the game runs without sound");
        return;
    }
    Current() = std::move(mixer);
    g_device = true;
}

void Audio::Shutdown() {
    Current() = CreateNullAudioBackend();
    g_device = false;
}

AudioBackend& Audio::Backend() { return *Current(); }
bool Audio::HasDevice() { return g_device; }
void Audio::SetMasterVolume(float v) { g_master = std::clamp(v, 0.0f, 1.0f); }
float Audio::masterVolume() { return g_master; }

}  // namespace engine
