#include "engine/audio/Audio.h"

#include <SDL_mixer.h>
#include "engine/sdl/SdlLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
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

// Sends stderr to a scratch file for its lifetime (POSIX) and then passes on only the lines of our own
// log, which other threads may have written meanwhile; the rest is the sound libraries' noise.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__) && !defined(__ANDROID__)
        std::fflush(stderr);
        scratch_ = std::tmpfile();
        saved_ = dup(STDERR_FILENO);
        if (!scratch_ || saved_ < 0 || dup2(fileno(scratch_), STDERR_FILENO) < 0) Restore();
#endif
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void Restore() {
#if defined(__unix__) && !defined(__ANDROID__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        if (scratch_) {
            std::rewind(scratch_);
            char line[4096];
            while (std::fgets(line, sizeof line, scratch_))
                if (line[0] == '[') std::fputs(line, stderr);
            std::fclose(scratch_);
            scratch_ = nullptr;
        }
#endif
    }
    std::FILE* scratch_ = nullptr;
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

// SDL2_mixer and its decoders are loaded only when sound is opened, so that processes without sound never
// map them. The header gives the types; nothing links the library, so each entry point is looked up by name.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

struct MixerApi {
    void* library = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    // Loads the library once per process and keeps it: unloading would strand what its decoders keep
    // for the life of the process (and a later open finds it ready).
    bool Load(std::string& error) {
        if (library) return true;
        library = SDL_LoadObject(kMixerLibrary);
        if (!library) {
            error = std::string(kMixerLibrary) + " is not available: " + SDL_GetError();
            return false;
        }
        bool ok = Resolve(Init, "Mix_Init") && Resolve(Quit, "Mix_Quit") &&
                  Resolve(OpenAudio, "Mix_OpenAudio") && Resolve(CloseAudio, "Mix_CloseAudio") &&
                  Resolve(AllocateChannels, "Mix_AllocateChannels") && Resolve(QuerySpec, "Mix_QuerySpec") &&
                  Resolve(LoadWAV_RW, "Mix_LoadWAV_RW") && Resolve(FreeChunk, "Mix_FreeChunk") &&
                  Resolve(PlayChannelTimed, "Mix_PlayChannelTimed") &&
                  Resolve(HaltChannel, "Mix_HaltChannel") && Resolve(Volume, "Mix_Volume") &&
                  Resolve(Playing, "Mix_Playing");
        if (!ok) {
            error = std::string(kMixerLibrary) + " lacks a function: " + SDL_GetError();
            SDL_UnloadObject(library);
            library = nullptr;
        }
        return ok;
    }

private:
    template <class F>
    bool Resolve(F& fn, const char* symbol) {
        fn = reinterpret_cast<F>(SDL_LoadFunction(library, symbol));
        return fn != nullptr;
    }
};

// Only ever used by one open at a time: Audio::Init waits for the previous open to end.
MixerApi& Mixer() {
    static MixerApi api;
    return api;
}

// Voices are mixer channels; the id carries a serial so that a reused channel is not stopped by the
// holder of an old voice.
class MixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    ~MixerBackend() override {
        if (open_) {
            mix_.HaltChannel(-1);
            for (auto& [file, c] : chunks_) mix_.FreeChunk(c);
            mix_.CloseAudio();
            mix_.Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    // Slow where there is no sound card (the audio thread is waited for): run off the main thread.
    bool Open() {
        // The sound libraries print pages of their own complaints to stderr on a machine without a
        // sound card; the reason comes back through SDL_GetError and is logged in one line instead.
        QuietStderr quiet;
        if (!sdl::Load(error_) || !mix_.Load(error_)) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        mix_.Init(MIX_INIT_OGG);
        if (mix_.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error_ = SDL_GetError();
            mix_.Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mix_.AllocateChannels(kChannels);
        serial_.assign(kChannels, 0);
        open_ = true;
        return true;
    }
    const std::string& error() const { return error_; }
    const char* name() const override { return "SDL_mixer"; }

    VoiceId Play(AudioClip& clip, bool loop, float volume) override {
        if (clip.failed) return 0;
        Mix_Chunk*& chunk = chunks_[clip.sourceFile()];
        if (!chunk) {
            chunk = mix_.LoadWAV_RW(SDL_RWFromFile(clip.sourceFile().c_str(), "rb"), 1);
            if (!chunk) {
                clip.failed = true;
                chunks_.erase(clip.sourceFile());
                Log::Error("Cannot play the sound " +
                           (clip.path().empty() ? clip.sourceFile() : clip.path()) + ": " + SDL_GetError());
                return 0;
            }
            if (clip.length <= 0) {
                int freq = 0, ch = 0;
                Uint16 fmt = 0;
                mix_.QuerySpec(&freq, &fmt, &ch);
                int bytes = (SDL_AUDIO_BITSIZE(fmt) / 8) * ch;
                if (freq > 0 && bytes > 0) clip.length = static_cast<float>(chunk->alen) / (freq * bytes);
            }
        }
        int channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
        mix_.Volume(channel, ToMix(volume));
        return (static_cast<VoiceId>(++serial_[channel]) << 8) | static_cast<VoiceId>(channel + 1);
    }
    void Stop(VoiceId v) override {
        if (int ch = Channel(v); ch >= 0) mix_.HaltChannel(ch);
    }
    void SetVolume(VoiceId v, float volume) override {
        if (int ch = Channel(v); ch >= 0) mix_.Volume(ch, ToMix(volume));
    }
    bool IsPlaying(VoiceId v) const override {
        int ch = Channel(v);
        return ch >= 0 && mix_.Playing(ch);
    }
    void StopAll() override { mix_.HaltChannel(-1); }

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
    MixerApi& mix_ = Mixer();
    bool open_ = false;
    std::vector<uint64_t> serial_;
    std::map<std::string, Mix_Chunk*> chunks_;  // decoded once per file, freed with the device
    std::string error_;
};

// The backend while a device is being opened, and afterwards in front of it. Until the device is there,
// voices keep the null backend's bookkeeping; looping ones (music) move to the device when it arrives,
// one-shot sounds of that moment are dropped (they would come late).
class DeferredBackend : public AudioBackend {
public:
    const char* name() const override { return device_ ? device_->name() : "pending"; }

    VoiceId Play(AudioClip& clip, bool loop, float volume) override {
        if (device_) return device_->Play(clip, loop, volume);
        VoiceId id = early_.Play(clip, loop, volume);
        pending_[id] = Pending{clip.sourceFile(), loop, volume, 0};
        return id | kEarly;
    }
    void Stop(VoiceId v) override {
        if (!(v & kEarly)) {
            if (device_) device_->Stop(v);
            return;
        }
        auto it = pending_.find(v & ~kEarly);
        if (it == pending_.end()) return;
        if (device_ && it->second.moved) device_->Stop(it->second.moved);
        early_.Stop(it->first);
        pending_.erase(it);
    }
    void SetVolume(VoiceId v, float volume) override {
        if (!(v & kEarly)) {
            if (device_) device_->SetVolume(v, volume);
            return;
        }
        auto it = pending_.find(v & ~kEarly);
        if (it == pending_.end()) return;
        it->second.volume = volume;
        if (device_ && it->second.moved) device_->SetVolume(it->second.moved, volume);
    }
    bool IsPlaying(VoiceId v) const override {
        if (!(v & kEarly)) return device_ && device_->IsPlaying(v);
        auto it = pending_.find(v & ~kEarly);
        if (it == pending_.end()) return false;
        if (device_) return it->second.moved && device_->IsPlaying(it->second.moved);
        return early_.IsPlaying(it->first);
    }
    void Update(float dt) override {
        if (device_) {
            device_->Update(dt);
            return;
        }
        early_.Update(dt);
        for (auto it = pending_.begin(); it != pending_.end();)
            it = early_.IsPlaying(it->first) ? std::next(it) : pending_.erase(it);
    }
    void StopAll() override {
        if (device_) device_->StopAll();
        early_.StopAll();
        pending_.clear();
    }

    void Adopt(std::unique_ptr<AudioBackend> device) {
        device_ = std::move(device);
        for (auto it = pending_.begin(); it != pending_.end();) {
            Pending& p = it->second;
            if (!p.loop || !early_.IsPlaying(it->first)) {
                it = pending_.erase(it);
                continue;
            }
            std::shared_ptr<AudioClip> clip = AudioClip::FromFile(p.file);
            p.moved = device_->Play(*clip, true, p.volume);
            it = p.moved ? std::next(it) : pending_.erase(it);
        }
        early_.StopAll();
    }

private:
    static constexpr VoiceId kEarly = VoiceId{1} << 63;
    struct Pending {
        std::string file;
        bool loop;
        float volume;
        VoiceId moved;  // its voice on the device, 0 until then
    };
    NullBackend early_;
    std::map<VoiceId, Pending> pending_;  // by the early voice id
    std::unique_ptr<AudioBackend> device_;
};

struct OpenResult {
    std::unique_ptr<MixerBackend> mixer;
    std::string error;
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> b = CreateNullAudioBackend();
    return b;
}
DeferredBackend* g_deferred = nullptr;  // Current() while a device is being opened or was opened
std::future<OpenResult> g_opening;
bool g_device = false;

// Takes over the result of the open once it is there (or, with `wait`, waits for it).
void Settle(bool wait) {
    if (!g_opening.valid()) return;
    if (!wait && g_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    OpenResult result = g_opening.get();
    if (!result.mixer) {
        Log::Warning("No audio device (" + result.error + "); the game runs without sound");
        return;  // the deferred backend goes on as a null one
    }
    if (g_deferred) {
        g_deferred->Adopt(std::move(result.mixer));
        g_device = true;
    }
}

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() { return std::make_unique<NullBackend>(); }

void Audio::Init(bool silent) {
    Shutdown();
    if (silent) return;
    auto deferred = std::make_unique<DeferredBackend>();
    g_deferred = deferred.get();
    Current() = std::move(deferred);
    g_opening = std::async(std::launch::async, [] {
        OpenResult r;
        auto mixer = std::make_unique<MixerBackend>();
        if (mixer->Open())
            r.mixer = std::move(mixer);
        else
            r.error = mixer->error();
        return r;
    });
}

void Audio::WaitForDevice() { Settle(true); }

void Audio::Update(float dt) {
    Settle(false);
    Backend().Update(dt);
}

void Audio::Shutdown() {
    if (g_opening.valid()) g_opening.get();  // an open still running ends first; its device closes here
    g_deferred = nullptr;
    Current() = CreateNullAudioBackend();
    g_device = false;
}

AudioBackend& Audio::Backend() { return *Current(); }
bool Audio::HasDevice() { return g_device; }
void Audio::SetMasterVolume(float v) { g_master = std::clamp(v, 0.0f, 1.0f); }
float Audio::masterVolume() { return g_master; }

}  // namespace engine
