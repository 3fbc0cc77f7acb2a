// The music switch, the background music that follows it, and the sound service's cool-down.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "LangTestFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/FrameTime.h"
#include "engine/scene/GameObject.h"
#include "framework/lang/MainSound.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/lang/SoundMgr.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"

namespace {

class SoundTest : public LangTestFixture {
protected:
    // Frame time starts from zero because the cool-down is measured with it. The asset root comes
    // from SW_SOURCE_DIR, or from the working directory if that is not set; PlayMusic needs the
    // real assets below it to find bgm_station.
    void SetUp() override {
        LangTestFixture::SetUp();
        engine::FrameTime::Reset();
        engine::AudioModule::Register();
        const char* src = std::getenv("SW_SOURCE_DIR");
        engine::AssetStore::SetRoot(std::string(src ? src : ".") + "/assets");
    }
    // The asset cache and the frame time are static, so they are cleared here before the base
    // class clears the scene and the singletons.
    void TearDown() override {
        engine::AssetStore::ClearCache();
        engine::FrameTime::Reset();
        LangTestFixture::TearDown();
    }
    static void Advance(float seconds) { engine::FrameTime::Advance(seconds); }
};

TEST_F(SoundTest, TheMusicSwitchIsKeptInTheSaveStore) {
    namespace fs = std::filesystem;
    // The process id in the directory name keeps test processes that run side by side from sharing
    // a save file.
    const fs::path dir = fs::temp_directory_path() / ("sw_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "save.db").string();
    ASSERT_TRUE(LocalSave::Open(file));
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    SettingsMgr::Instance().SetOpenMusic(false);
    // The default passed is true, so a false result can only come from the stored value.
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    LocalSave::Close();

    // Closing and opening the file again shows that the choice reached the disk and was not just
    // held in memory.
    ASSERT_TRUE(LocalSave::Open(file));
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    // Written straight through: a value changed behind the manager's back is what it reports.
    LocalSave::SetBool("OpenMusic", true);
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    LocalSave::Close();
    fs::remove_all(dir);
}

TEST_F(SoundTest, BackgroundMusicFollowsTheSwitch) {
    // The switch is off before MainSound exists, so its Start has to read the setting and not
    // simply play.
    SettingsMgr::Instance().SetOpenMusic(false);
    engine::GameObject* go = engine::Scene::Current().CreateObject("bgm");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<engine::AudioClip>("loop.wav");
    source->clip->length = 2;
    go->AddComponent<MainSound>();
    engine::Scene::Current().RunUpdate();  // Start
    EXPECT_FALSE(source->isPlaying());

    SettingsMgr::Instance().SetOpenMusic(true);
    Send::SendMsg(SendType::SoundChange);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    // The clip is 2 seconds long, so a voice that did not loop would have ended well before 5
    // seconds.
    engine::Audio::Update(5);  // a looping voice outlives its clip
    EXPECT_TRUE(source->isPlaying());

    SettingsMgr::Instance().SetOpenMusic(false);
    Send::SendMsg(SendType::SoundChange);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->loop);
}

TEST_F(SoundTest, SoundMgrPlaysMusicAndSkipsARepeatWithinTheCoolDown) {
    SoundMgr* mgr = SoundMgr::Instance();
    ASSERT_TRUE(mgr->bgSource && mgr->soundSource);
    EXPECT_EQ(mgr->bgSource->gameObject().name(), "musicBg");
    EXPECT_EQ(mgr->soundSource->gameObject().name(), "soundGo");
    EXPECT_TRUE(mgr->bgSource->loop);

    mgr->PlayMusic("bgm_station");
    EXPECT_TRUE(mgr->bgSource->isPlaying());
    EXPECT_GT(mgr->GetMusicLength(), 1.0f);
    // With the second argument true the volume is 0 whatever level is passed; with false the level
    // applies.
    mgr->SetMusicVol(0.7f, true);
    EXPECT_EQ(mgr->bgSource->volume(), 0.0f);
    mgr->SetMusicVol(0.7f, false);
    EXPECT_FLOAT_EQ(mgr->bgSource->volume(), 0.7f);

    // A missing sound logs each time it is really tried, which shows the cool-down.
    mgr->PlaySound("click");
    // The tries fall at 0, 0.05 and 0.11 seconds. The second is skipped and logs nothing, the
    // third is let through and brings the count to 2.
    Advance(0.05f);
    mgr->PlaySound("click");
    EXPECT_EQ(CountLog("Failed Load_Music from Sound/click"), 1);
    Advance(0.06f);
    mgr->PlaySound("click");
    EXPECT_EQ(CountLog("Failed Load_Music from Sound/click"), 2);
    // The cool-down is kept per sound name: "other" is tried at the very moment "click" has just
    // been.
    mgr->PlaySound("other");
    EXPECT_EQ(CountLog("Failed Load_Music from Sound/other"), 1);
}

}  // namespace
