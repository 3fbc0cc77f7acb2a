// The real game booted headless with the framework's view managers wired in: a first start in Simplified
// Chinese (or the --lang choice), later starts in the language chosen last, the camera control over the
// scene's main camera driven by the frame loop, and the sound object on Launch.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/camera/FrameworkViewLayer.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/lang/MainSound.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/lang/SoundMgr.h"
#include "framework/msg/Send.h"
#include "framework/proxy/BaseEventTriggerSend.h"
#include "framework/save/LocalSave.h"
#include "support/TestGame.h"

namespace {

void Wire(const std::string& lang) {
    RegisterFrameworkViewLayer(lang);
    RegisterFrameworkViewComponents();
}

TEST(ViewBootTest, AFirstStartIsInSimplifiedChineseWithTheCameraAndSoundReady) {
    TestGame game;
    game.SetWiring([] { Wire({}); });
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), 40);

    CameraViewMgr& view = CameraViewMgr::Instance();
    ASSERT_NE(view.cameraCtrl, nullptr);
    EXPECT_EQ(view.mainCamera->name(), "Main Camera");
    engine::GameObject* launch = engine::Scene::Current().Find("Launch");
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(SoundMgr::Instance(), launch->GetComponent<SoundMgr>());

    // A drag through the broadcaster moves the camera in the frame loop.
    const engine::Vec3 before = view.transCamera->position();
    engine::ui::PointerEventData e;
    e.position = engine::Vec2(270, 480);
    Tallow::BaseEventTriggerSend::OnCtrlDownEvent.Invoke(e);
    e.position = engine::Vec2(330, 480);
    Tallow::BaseEventTriggerSend::OnCtrlDragEvent.Invoke(e);
    game.StepSeconds(1);
    Tallow::BaseEventTriggerSend::OnCtrlUpEvent.Invoke(e);
    EXPECT_LT(view.transCamera->position().x, before.x - 0.1f);

    // The player's choice is read back at the next start.
    LanguageMgr::Instance().SetCurLang(SystemLanguage::German);
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::German);
}

// The start scene carries the background music; the settings switch starts and stops it, and the choice
// holds over a restart. Without a sound device the silent backend keeps the same bookkeeping.
TEST(ViewBootTest, TheShippedMusicPlaysAndFollowsTheSwitch) {
    TestGame game;
    ASSERT_TRUE(game.Boot());
    game.Step();
    auto* music = engine::Scene::Current().FindObjectOfType<MainSound>();
    ASSERT_NE(music, nullptr) << "no scene object carries MainSound";
    engine::AudioSource* source = music->mAudioSource.Get();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_NE(source->clip->sourceFile().find("bgm_station"), std::string::npos);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    ASSERT_TRUE(game.StepUntilReady());
    game.StepSeconds(2);
    EXPECT_TRUE(source->isPlaying()) << "the music loops";

    SettingsMgr::Instance().SetOpenMusic(false);
    Send::SendMsg(SendType::SoundChange);
    EXPECT_FALSE(source->isPlaying());

    ASSERT_TRUE(game.Restart());
    game.Step();
    music = engine::Scene::Current().FindObjectOfType<MainSound>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->mAudioSource.Get(), nullptr);
    EXPECT_FALSE(music->mAudioSource->isPlaying()) << "switched off stays off";
    SettingsMgr::Instance().SetOpenMusic(true);
    Send::SendMsg(SendType::SoundChange);
    EXPECT_TRUE(music->mAudioSource->isPlaying());
}

TEST(ViewBootTest, TheLanguageFlagAppliesAfterInit) {
    TestGame game;
    game.SetWiring([] { Wire("ja"); });
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::Japanese);
}

}  // namespace
