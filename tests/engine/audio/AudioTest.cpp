/*
 * Exercises clips, sources and voices on the project's own sound files, first without a device and
 * then through SDL_mixer on SDL's dummy driver. In the null backend a clip's time passes only
 * through Audio::Update, so those tests need no real waiting. Init(false) starts opening a device,
 * and WaitForDevice must be called before HasDevice can be relied on. The driver is picked through
 * SDL_AUDIODRIVER, which has to be set before Init.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Without SW_SOURCE_DIR the path is "./assets", which works when the tests are started from the
// source folder.
std::string SourceAssets() {
    const char* src = std::getenv("SW_SOURCE_DIR");
    return std::string(src ? src : ".") + "/assets";
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioModule::Register();
        AssetStore::SetRoot(SourceAssets());
        // Starts each test on the null backend. Tests that want a device call Init(false) on top
        // of this.
        Audio::Init(true);
    }
    void TearDown() override {
        // The scene goes first, so that the sources are destroyed while the audio system is still
        // up.
        Scene::Current().Clear();
        Audio::Shutdown();
        AssetStore::SetRoot("assets");
    }
};
}  // namespace

TEST_F(AudioTest, TheShippedMusicLoadsWithItsLength) {
    auto clip = AudioClip::Load("Sound/bgm_station");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 20.0f, 0.01f);
    // The limit is 1048576 bytes, which guards the size of the shipped music file.
    EXPECT_LT(std::filesystem::file_size(clip->file()), 1u << 20);
    EXPECT_EQ(AudioClip::Load("Sound/none"), nullptr);
    // The short effects: each a proper WAV, short enough for a burst of them not to pile up.
    for (const char* name :
         {"sfx_tap", "sfx_land", "sfx_piece", "sfx_part_complete", "sfx_world_complete", "sfx_boost"}) {
        auto fx = AudioClip::Load(std::string("Sound/") + name);
        ASSERT_TRUE(fx) << name;
        EXPECT_GT(fx->length, 0.03f) << name;
        EXPECT_LT(fx->length, 3.0f) << name;
    }
}

TEST_F(AudioTest, NullBackendKeepsSourcesBehavingWithoutADevice) {
    EXPECT_FALSE(Audio::HasDevice());
    auto clip = AudioClip::Load("Sound/bgm_station");
    auto* go = Scene::Current().CreateObject("Music");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = clip;
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // The clip lasts 20 seconds: at 19 it still plays, and 2 more make 21, past its end.
    Audio::Update(19.0f);
    EXPECT_TRUE(src->isPlaying());
    Audio::Update(2.0f);
    EXPECT_FALSE(src->isPlaying());  // a one-off clip ends after its length

    src->loop = true;
    src->Play();
    // Five times the clip's length, so a looping source must have started over instead of ending.
    Audio::Update(100.0f);
    EXPECT_TRUE(src->isPlaying());
    src->SetMute(true);
    src->SetVolume(5.0f);
    // The volume of 5 is clamped to 1, and muting does not change what volume() reports.
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
    go->SetActive(false);  // a disabled source is silent
    EXPECT_FALSE(src->isPlaying());
    // Play on a source whose object is inactive has no effect.
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, MixerBackendPlaysAndStopsOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Init(false);
    Audio::WaitForDevice();
    if (!Audio::HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_STREQ(Audio::Backend().name(), "SDL_mixer");
    auto clip = AudioClip::Load("Sound/bgm_station");
    ASSERT_TRUE(clip);
    VoiceId v = Audio::Backend().Play(*clip, true, 0.5f);
    // 0 is not a voice but the answer of a Play that failed, as the broken file below shows.
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(Audio::Backend().IsPlaying(v));
    Audio::Backend().Stop(v);
    EXPECT_FALSE(Audio::Backend().IsPlaying(v));
    EXPECT_FALSE(Audio::Backend().IsPlaying(v + 256));  // a voice id that was never handed out

    // A file that is not a sound is refused once and logged, without a crash.
    namespace fs = std::filesystem;
    fs::path bad = fs::temp_directory_path() / "sw_not_a_sound.wav";
    std::ofstream(bad) << "nope";
    // FromFile hands back a clip even for this text. The fault comes out only in Play, which
    // returns 0 and marks the clip as failed.
    auto broken = AudioClip::FromFile(bad.string());
    EXPECT_EQ(Audio::Backend().Play(*broken, false, 1), 0u);
    EXPECT_TRUE(broken->failed);
    fs::remove(bad);
    unsetenv("SDL_AUDIODRIVER");
}

namespace {
// Gathers lines of level Warning and above for as long as it lives. The sink keeps a pointer to
// this object, so it must not be copied or moved, and the destructor takes the sink out.
class WarningCapture {
public:
    WarningCapture() {
        id_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) lines.emplace_back(line);
        });
    }
    ~WarningCapture() { Log::RemoveSink(id_); }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};
}  // namespace

// Init returns before the device is there; music started meanwhile moves over to it, a click of that
// moment is dropped, and a stop before the device arrives sticks.
TEST_F(AudioTest, SoundsPlayedWhileTheDeviceOpensCarryOverOrEndQuietly) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WarningCapture warnings;
    Audio::Init(false);
    auto clip = AudioClip::Load("Sound/bgm_station");
    ASSERT_TRUE(clip);
    auto* go = Scene::Current().CreateObject("Music");
    auto* music = go->AddComponent<AudioSource>();
    music->clip = clip;
    music->loop = true;
    music->Play();
    auto* other = go->AddComponent<AudioSource>();
    other->clip = clip;
    other->loop = true;
    other->Play();
    other->Stop();
    // Not looped, unlike the music, so it is not carried over: its id must no longer count as
    // playing once the device is there.
    VoiceId click = Audio::Backend().Play(*clip, false, 1.0f);
    EXPECT_TRUE(music->isPlaying());
    music->SetVolume(0.5f);

    Audio::WaitForDevice();
    // Cleared only after the wait, as the device may still be opening until then, and before the
    // skip, so that the setting does not leak into later tests.
    unsetenv("SDL_AUDIODRIVER");
    if (!Audio::HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_STREQ(Audio::Backend().name(), "SDL_mixer");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    EXPECT_FALSE(Audio::Backend().IsPlaying(click));
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    music->Play();  // a voice of the device itself
    EXPECT_TRUE(music->isPlaying());
    // Neither the dropped click nor the move to the device may log a warning.
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(AudioTest, NoDeviceIsOneWarningAndTheNullBehaviour) {
    // SDL knows no driver of this name, so opening the device must fail.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    WarningCapture warnings;
    Audio::Init(false);
    auto clip = AudioClip::Load("Sound/bgm_station");
    ASSERT_TRUE(clip);
    VoiceId v = Audio::Backend().Play(*clip, false, 1.0f);
    Audio::WaitForDevice();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(Audio::HasDevice());
    // Exactly one line, and the check must stop the test if it fails, as the next line reads the
    // first entry.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("No audio device"), std::string::npos) << warnings.lines[0];
    EXPECT_TRUE(Audio::Backend().IsPlaying(v));  // the null clock goes on
    // The voice started before the failure keeps its id and still ends by the clock, one second
    // past its length.
    Audio::Update(clip->length + 1.0f);
    EXPECT_FALSE(Audio::Backend().IsPlaying(v));
}
