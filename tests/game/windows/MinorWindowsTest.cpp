// The small windows in the running game, driven by taps: the next-world journey behind its mask, the
// music switch, the language choice, the tip's timing, the satellite's cargo, the new-worker reveal, the
// rating question, the guide's typed hints and the developer panel behind --cheats.

#include <gtest/gtest.h>

#include <cmath>

#include "MinorWindowsFixture.h"
#include "ads/ADRewardMgr.h"
#include "app/GameOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/lang/MainSound.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/msg/Send.h"
#include "framework/refdata/RefLanguage.h"
#include "framework/save/LocalSave.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/CheatingViewMgr.h"
#include "windows/CheatingWindow.h"
#include "windows/GoldItemWindow.h"
#include "windows/GuideWindow.h"
#include "windows/LanguageWindow.h"
#include "windows/MainWindow.h"
#include "windows/NewWorldWindow.h"
#include "windows/RateWindow.h"
#include "windows/RevealWindow.h"
#include "windows/SettingsWindow.h"
#include "windows/TimelapseSaving.h"
#include "windows/WorldMaskWindow.h"
#include "windows/ZoMsgTipWindow.h"
#include "workers/FighterCtrl.h"
#include "world/FactoryViewMgr.h"

using namespace minorfix;

namespace {

// Counts the messages of the types it listens to. Listen hands out this object's address, so the
// object must stay where it is afterwards.
class MsgCount {
public:
    int count = 0;
    std::function<void()> onMsg;
    void On(const MsgArgs&) {
        ++count;
        // Runs inside the dispatch, after the count has gone up, so a test can sample the game at
        // the very moment of the message and not a frame later.
        if (onMsg) onMsg();
    }
    void Listen(SendType t) { Send::RegisterMsg(t, BroadcastCallBack(this, &MsgCount::On)); }
};

const std::string kModal = "UIRoot/ModalPanel/";

void Open(const std::string& name) { WindowMgr::Instance().OpenWindow(name); }

// Steps until `done` or `seconds` have passed; the seconds it took.
double StepUntil(TestGame& game, const std::function<bool()>& done, double seconds) {
    // The condition is tested before the first step, so one that already holds costs no time. On a
    // timeout the result is about the full limit, which is why callers can check the time alone to
    // notice that nothing happened.
    double t = 0;
    while (!done() && t < seconds) {
        game.Step();
        t += game.fixedDt();
    }
    return t;
}

// Asked anew on each call, since going to the next world changes the current one.
FactoryInfo* World() { return FactoryMgr::Instance().curFactoryInfo; }

}  // namespace

TEST(MinorWindows, NextWorldRunsOnceBehindTheClosedMaskThenTheMaskOpensAndCloses) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    ASSERT_EQ(FactoryMgr::Instance().CurWorldID(), 1);
    MsgCount next;
    // The -1 means never sampled, so a message that did not come, or a mask without its Top part,
    // cannot pass for a covered screen.
    float coverAtSwitch = -1;
    next.onMsg = [&] {
        auto* top = WorldMaskWindow::Instance()->transform().Find("Root/worldMask/Top");
        coverAtSwitch = top ? top->localScale().y : -1;
    };
    next.Listen(SendType::NextWorld);
    Open("NewWorldWindow");
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(kModal + "Win_NewWorldWindow/BG/button"));
    // The first tap has already started closing the window, but its button can still be hit. This
    // second tap is the one that must not start another journey.
    ASSERT_TRUE(game.TapUI(kModal + "Win_NewWorldWindow/BG/button")) << "still on screen while it closes";
    WorldMaskWindow* mask = WorldMaskWindow::Instance();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->hasOpen);
    // The manager counts the window as closed from the moment it starts to close, although the
    // second tap has just shown that it is still visible.
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("NewWorldWindow"));
    EXPECT_FLOAT_EQ(mask->animMaskTime, 0.6f) << "the length of worldMaskUI_appear";

    double t = StepUntil(
        game, [&] { return next.count > 0; }, 3.0);
    EXPECT_EQ(next.count, 1);
    // The message comes at the end of the mask's closing animation, so its delay matches the 0.6
    // seconds read above. The tolerance takes in the frames the taps used.
    EXPECT_NEAR(t, 0.6, 0.1);
    EXPECT_NEAR(coverAtSwitch, 1.0f, 0.01f) << "the screen is covered when the world changes";
    StepUntil(
        game, [&] { return !mask->hasOpen; }, 3.0);
    EXPECT_FALSE(mask->hasOpen);
    // The extra second gives a journey started by the second tap time to show up in the count.
    game.StepSeconds(1.0);
    EXPECT_EQ(next.count, 1) << "the journey starts once, however often Go was tapped";
    EXPECT_FALSE(mask->gameObject().activeSelf());
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 2) << "the world views moved the game on";

    // Close just closes.
    Open("NewWorldWindow");
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(kModal + "Win_NewWorldWindow/BG/Top/btnClose"));
    // Two seconds are well past the 0.6 the mask needs to cover the screen, so a journey started
    // by mistake would have been counted by now.
    game.StepSeconds(2.0);
    EXPECT_EQ(next.count, 1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("NewWorldWindow"));
}

// A recorder the test steers: the state it reports and the refusal its Save gives.
class FakeTimelapse final : public ITimelapseSaving {
public:
    TimelapseSaveState state{TimelapseSaveState::Phase::Ready, 0.0f, "", ""};
    std::string refusal;
    int saves = 0;
    TimelapseSaveState State() override { return state; }
    std::string Save() override {
        // Counted even when the answer is a refusal, so the test can tell a tap that never reached
        // the recorder from one that was turned down. An empty refusal means that the save was
        // accepted.
        ++saves;
        return refusal;
    }
};

TEST(MinorWindows, NextWorldSavesTheTimelapseShowingItsProgressAndWhereItWent) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    // A start comes up in Simplified Chinese in these tests, and the texts below are compared in
    // English.
    LanguageMgr::Instance().SetCurLang(SystemLanguage::English);
    const std::string win = kModal + "Win_NewWorldWindow/BG/";
    // Searches below the window's own BG and gives null for a missing child. The shown helper
    // follows that pointer unchecked, so it may only be given paths that exist and carry a Text.
    auto find = [&](const std::string& path) -> engine::GameObject* {
        engine::Transform* t = NewWorldWindow::Instance()->transform().Find("BG/" + path);
        return t ? &t->gameObject() : nullptr;
    };
    auto shown = [&](const std::string& path) {
        return find(path)->GetComponent<engine::ui::Text>()->text();
    };

    // Nothing recorded (headless): nothing offered.
    Open("NewWorldWindow");
    game.StepSeconds(0.5);
    ASSERT_NE(find("btnTimelapse"), nullptr);
    EXPECT_FALSE(find("btnTimelapse")->activeInHierarchy());
    // Reads the position on every call, because Go moves between openings: to the middle when
    // alone, to the right when the time-lapse button is beside it.
    auto goX = [&] { return engine::ui::RectTransform::Of(*find("button"))->anchoredPosition().x; };
    EXPECT_FLOAT_EQ(goX(), 0.0f) << "alone, Go sits in the middle";
    WindowMgr::Instance().CloseWindow("NewWorldWindow");
    game.StepSeconds(0.5);

    auto fake = std::make_unique<FakeTimelapse>();
    // Bind takes over the ownership, so this reference is what lets the test steer the recorder
    // afterwards. It is good for as long as the recorder stays bound.
    FakeTimelapse& tl = *fake;
    TimelapseSaving::Bind(std::move(fake));
    // The window was closed before the recorder was bound and is opened again here, so the offer
    // is judged on a fresh opening.
    Open("NewWorldWindow");
    game.StepSeconds(0.5);
    ASSERT_TRUE(find("btnTimelapse")->activeInHierarchy());
    EXPECT_EQ(shown("btnTimelapse/Text"), "Save time-lapse");
    EXPECT_GT(goX(), 0.0f) << "beside the time-lapse button, Go is on the right";

    // A refusal (no encoder in this FFmpeg) is explained, not a crash.
    tl.refusal = "No video encoder is available: install FFmpeg's H.264 or MPEG-4 encoder.";
    ASSERT_TRUE(game.TapUI(win + "btnTimelapse"));
    game.Step();
    EXPECT_EQ(tl.saves, 1);
    EXPECT_EQ(shown("txtTimelapse"), tl.refusal);

    tl.refusal.clear();
    ASSERT_TRUE(game.TapUI(win + "btnTimelapse"));
    // The fake does not move on by itself. Each phase is set by hand, and the frame stepped after
    // it lets the window read the new state and redraw.
    tl.state = {TimelapseSaveState::Phase::Saving, 0.4f, "", ""};
    game.Step();
    EXPECT_EQ(shown("btnTimelapse/Text"), "Saving time-lapse…");
    EXPECT_NEAR(find("btnTimelapse/Fill")->GetComponent<engine::ui::Image>()->fillAmount(), 0.4f, 1e-4);
    // The refusal from the first try has to be gone once a save is running.
    EXPECT_EQ(shown("txtTimelapse"), "");

    tl.state = {TimelapseSaveState::Phase::Saved, 1.0f, "/videos/w1.mp4", ""};
    game.Step();
    EXPECT_EQ(shown("txtTimelapse"), "Time-lapse saved to /videos/w1.mp4");
    // After a finished save the button goes back to its first label, while the place of the file
    // stays on the line below.
    EXPECT_EQ(shown("btnTimelapse/Text"), "Save time-lapse");
}

TEST(MinorWindows, MusicSwitchStopsAndStartsTheMusicAndIsKept) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    MsgCount sound;
    sound.Listen(SendType::SoundChange);
    auto* music = engine::Scene::Current().FindObjectOfType<MainSound>();
    ASSERT_TRUE(music && music->mAudioSource);
    // The loop flag of the audio source is what this test takes as the sign of running music, here
    // and after each switch.
    EXPECT_TRUE(music->mAudioSource->loop) << "music plays on a fresh start";

    Open("SettingsWindow");
    game.StepSeconds(0.5);
    SettingsWindow* w = SettingsWindow::Instance();
    ASSERT_TRUE(w && w->mBtnMusic && w->mImgMusicOn && w->mImgMusicOff && w->mBtnClose);
    EXPECT_TRUE(w->mImgMusicOn->gameObject().activeSelf());
    EXPECT_FALSE(w->mImgMusicOff->gameObject().activeSelf());

    ASSERT_TRUE(game.TapUI(kModal + "Win_SettingsWindow/Root/Music/btnMusic"));
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    // One tap sends one message, and the sound has followed it before the test steps another
    // frame. The two images must swap as well, so that exactly one is active.
    EXPECT_EQ(sound.count, 1);
    EXPECT_FALSE(music->mAudioSource->loop);
    EXPECT_FALSE(w->mImgMusicOn->gameObject().activeSelf());
    EXPECT_TRUE(w->mImgMusicOff->gameObject().activeSelf());

    ASSERT_TRUE(RestartMinor(game));
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic()) << "the choice survives a restart";
    Open("SettingsWindow");
    game.StepSeconds(0.5);
    // The window is built anew after the restart, so it has to take its image from the saved
    // setting and not from the last tap.
    EXPECT_TRUE(SettingsWindow::Instance()->mImgMusicOff->gameObject().activeSelf());
    ASSERT_TRUE(game.TapUI(kModal + "Win_SettingsWindow/Root/Music/btnMusic"));
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    // The restart replaced the scene. The pointers music and w belong to the old one, so the music
    // is looked up again and the window asked for by Instance.
    auto* again = engine::Scene::Current().FindObjectOfType<MainSound>();
    EXPECT_TRUE(again->mAudioSource->loop);
    ASSERT_TRUE(game.TapUI(kModal + "Win_SettingsWindow/Root/Top/btnClose"));
    game.StepSeconds(0.5);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SettingsWindow"));
}

TEST(MinorWindows, LanguageWindowListsEveryLanguageAndSwitchesTheTexts) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    Open("SettingsWindow");
    game.StepSeconds(0.5);
    auto* title =
        Util::GetChildControl<engine::ui::Text>(&SettingsWindow::Instance()->gameObject(), "Root/Top/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "设置") << "every start is in Simplified Chinese";

    ASSERT_TRUE(game.TapUI(kModal + "Win_SettingsWindow/Root/btnLanguage"));
    game.StepSeconds(0.5);
    LanguageWindow* lw = LanguageWindow::Instance();
    ASSERT_TRUE(lw && lw->hasOpen);
    ASSERT_EQ(lw->btnViewList.size(), 15u);
    // Each entry shows its language under that language's own name, whatever the game currently
    // speaks. The same is checked again below after a switch.
    EXPECT_EQ(lw->btnViewList[0]->txtDesc->text(), "English");
    EXPECT_EQ(lw->btnViewList[12]->txtDesc->text(), "ไทย");
    EXPECT_FALSE(lw->viewPrefab->activeSelf()) << "the template stays hidden";

    const std::string list = kModal + "Win_LanguageWindow/Root/BG/Bg/Layout/";
    ASSERT_TRUE(game.TapUI(list + "Lang_Thai"));
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::Thai);
    // The settings window is still open behind the list, and its title has to change at once,
    // without being opened again.
    EXPECT_EQ(title->text(), "การตั้งค่า");
    EXPECT_FALSE(lw->hasOpen);

    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(kModal + "Win_SettingsWindow/Root/btnLanguage"));
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(list + "Lang_English"));
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_EQ(lw->btnViewList[1]->txtDesc->text(), "简体中文") << "language names are never translated";
    EXPECT_EQ(lw->btnViewList[9]->txtDesc->text(), "한국어");
    EXPECT_EQ(lw->btnViewList[13]->txtDesc->text(), "Türkçe");

    // The choice outlives the run, whatever the system prefers.
    game.SetSystemLocales({"fr_FR.UTF-8"});
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::English);
}

TEST(MinorWindows, AFirstStartSpeaksTheSystemsLanguageWhenTheGameHasIt) {
    TestGame game;
    // The list is in order of preference. The game passes over Polish and takes the second entry,
    // and de_CH counts as German although its region is Switzerland.
    game.SetSystemLocales({"pl_PL.UTF-8", "de_CH.UTF-8"});
    ASSERT_TRUE(BootMinor(game));
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::German);
    EXPECT_EQ(RefLanguage::GetValue("Queue Max"), "Warteschlange voll");
}

TEST(MinorWindows, TipClosesTwoSecondsAfterItShowsOrHalfASecondAfterATap) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    ZoMsgTipWindow::ShowTip("Queue Max");
    ZoMsgTipWindow* tip = ZoMsgTipWindow::Instance();
    ASSERT_TRUE(tip && tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "队列已满");
    double t = StepUntil(
        game, [&] { return !tip->hasOpen; }, 5.0);
    EXPECT_NEAR(t, 2.0, 0.1);

    // Gives the first tip time to leave the screen, so the next one starts its own two seconds.
    game.StepSeconds(1.0);
    ZoMsgTipWindow::ShowTip("Queue Max");
    game.StepSeconds(0.2);
    ASSERT_TRUE(game.TapUI("UIRoot/TipsPanel/Win_ZoMsgTipWindow/Root/btnClose"));
    // Adds up the time since the tip was shown: the 0.2 seconds waited, two frames for the tap,
    // and what is left until it closes. With half a second after the tap this comes to about 0.7,
    // far from the 2.0 of an untouched tip.
    t = 0.2 + 2 * game.fixedDt() +
        StepUntil(
            game, [&] { return !tip->hasOpen; }, 5.0);
    EXPECT_NEAR(t, 0.7, 0.1);

    // A key the table does not have shows as it stands, formatted, with one warning.
    game.StepSeconds(1.0);
    ZoMsgTipWindow::ShowTip("{0} docks free", {3});
    EXPECT_EQ(tip->txtTitle->text(), "3 docks free");
    // The same key with another number: the warning is tied to the key and not to the finished
    // text, so the count stays at one.
    ZoMsgTipWindow::ShowTip("{0} docks free", {4});
    EXPECT_EQ(game.CountLog("No translation for the text key \"{0} docks free\""), 1);
}

TEST(MinorWindows, SatelliteOffersAShareOfEachLiftAndDeliversIt) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    MsgCount refresh;
    refresh.Listen(SendType::RefreshResourcesCount);
    FacilityInfo* fac = World()->facilityInfo.get();
    FacilityStorageData* alloy = fac->GetStorage(EnumCurrencyType::Alloy);
    FacilityStorageData* chip = fac->GetStorage(EnumCurrencyType::Chip);
    FacilityStorageData* energy = fac->GetStorage(EnumCurrencyType::EnergyBar);
    ASSERT_TRUE(alloy && chip && energy);

    // The reward varies from call to call, so the range is tried forty times. A lift with no
    // capacity still gives 1, so an offer never comes out as zero.
    for (int i = 0; i < 40; ++i) {
        EXPECT_GE(GoldItemWindow::RewardFor(0.4f, 10), 1);
        EXPECT_LE(GoldItemWindow::RewardFor(0.4f, 10), 6);
        EXPECT_EQ(GoldItemWindow::RewardFor(0.4f, 0), 1);
    }

    // The ship brings the cargo: the lifts gain nothing at the tap.
    FighterCtrl& ship = FighterCtrl::Of(*FactoryViewMgr::Instance().currentFactoryView);
    // A capacity of 0 stands for a world without an energy lift. It has to be set before the
    // window opens, since the reward and the layout are worked out then.
    energy->maxNum = 0;
    Open("GoldItemWindow");
    GoldItemWindow* w = GoldItemWindow::Instance();
    ASSERT_TRUE(w && w->isShow);
    EXPECT_FALSE(w->txtCountEnergy->gameObject().activeSelf()) << "no energy lift, no energy bars";
    // The padding depends on how many rewards are shown: -17 for two and -100 for all three, as
    // the second half of the test checks.
    EXPECT_EQ(w->horizontalLayoutGroup->padding.left, -17);
    EXPECT_EQ(w->txtCountAlloy->text(), std::to_string(w->rewardIron));
    game.StepSeconds(0.5);
    int a0 = alloy->Storage(), c0 = chip->Storage(), e0 = energy->Storage();
    ASSERT_TRUE(game.TapUI(kModal + "Win_GoldItemWindow/Root/btnOK"));
    // The tap only loads the ship with the amounts on display. The storages are compared with
    // readings taken just before it, to show that nothing is paid out yet.
    EXPECT_EQ(ship.rewardAlloy, static_cast<float>(w->rewardIron));
    EXPECT_EQ(ship.rewardChip, static_cast<float>(w->rewardGlass));
    EXPECT_EQ(ship.rewardEnergy, 0.0f);
    EXPECT_EQ(alloy->Storage(), a0);
    EXPECT_EQ(chip->Storage(), c0);
    EXPECT_EQ(energy->Storage(), e0);
    EXPECT_EQ(refresh.count, 1);
    EXPECT_FALSE(w->isShow);
    // The closing window can still be hit, so the guard has to be its isShow flag, already false
    // here, and not its visibility.
    ASSERT_TRUE(game.TapUI(kModal + "Win_GoldItemWindow/Root/btnOK")) << "still visible while it closes";
    EXPECT_EQ(refresh.count, 1) << "a second tap collects nothing more";

    // With an energy lift all three, once the ship is back.
    StepUntil(
        game, [&] { return ship.State() == FighterState::None; }, 120.0);
    ASSERT_EQ(ship.State(), FighterState::None);
    energy->maxNum = 30;
    game.StepSeconds(1.0);
    Open("GoldItemWindow");
    EXPECT_TRUE(w->txtCountEnergy->gameObject().activeSelf());
    EXPECT_EQ(w->horizontalLayoutGroup->padding.left, -100);
    game.StepSeconds(0.5);
    // Read again, because the first delivery and the lifts have changed the store since a0 was
    // taken.
    int a1 = alloy->Storage();
    ASSERT_TRUE(game.TapUI(kModal + "Win_GoldItemWindow/Root/btnOK"));
    EXPECT_EQ(ship.rewardEnergy, static_cast<float>(w->rewardEnergy));
    EXPECT_EQ(alloy->Storage(), a1) << "the ship brings it, not the window";
}

TEST(MinorWindows, RevealRateAndSidebar) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    int walked = 0;
    RevealWindow::OpenThis([&] { ++walked; });
    game.StepSeconds(0.5);
    // The callback belongs to the close button, so merely showing the window must not run it.
    EXPECT_EQ(walked, 0);
    ASSERT_TRUE(game.TapUI(kModal + "Win_RevealWindow/Root/btnClose"));
    EXPECT_EQ(walked, 1);
    // Whether this second tap still hits the button does not matter, so its result is not checked;
    // what counts is that the callback has run once.
    game.TapUI(kModal + "Win_RevealWindow/Root/btnClose");
    game.StepSeconds(0.5);
    EXPECT_EQ(walked, 1);

    // The window object exists before its first opening and can be asked. IsShow tells whether the
    // question has been put before: false on a fresh save, true after OpenThis and still true
    // after a restart.
    EXPECT_FALSE(RateWindow::Instance()->IsShow());
    RateWindow::OpenThis();
    EXPECT_TRUE(game.HasLog("RateWindow IsShow true"));
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI(kModal + "Win_RateWindow/Root/Manager/btnNo"));
    game.StepSeconds(0.5);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RateWindow"));
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_TRUE(RateWindow::Instance()->IsShow());

    Open("SidebarRewardWindow");
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SidebarRewardWindow"));
}

TEST(MinorWindows, GuideTypesItsTextAndClosesOnTheFirstTapAfterwards) {
    // The typing time goes up in steps with the length of the text and not in proportion to it:
    // 200 is more than four times 49 but takes only one second longer.
    EXPECT_FLOAT_EQ(GuideHintTalkView::TypeDuration(49), 1.5f);
    EXPECT_FLOAT_EQ(GuideHintTalkView::TypeDuration(60), 2.0f);
    EXPECT_FLOAT_EQ(GuideHintTalkView::TypeDuration(200), 2.5f);

    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    GuideWindow* g = GuideWindow::Instance();
    ASSERT_NE(g, nullptr);
    auto* talk = dynamic_cast<GuideHintTalkView*>(g->DicGuide[GuideHintType::Talk].get());
    ASSERT_TRUE(talk && talk->txtDesc && talk->txtTitle);
    int closed = 0;
    g->ShowGuide(GuideHintType::Talk, "Do you enjoy building your station?", "", "", [&] { ++closed; });
    EXPECT_FALSE(talk->txtTitle->gameObject().activeSelf()) << "no title, no title line";
    game.StepSeconds(0.5);
    // Half a second is well inside the shortest typing time checked above, 1.5 seconds. Later 0.5
    // + 1.2 seconds and two frames take it past the end. The comparison is with strDesc, the text
    // the view is typing, and not with the literal passed in.
    EXPECT_LT(talk->txtDesc->text().size(), talk->strDesc.size()) << "still typing";
    // The tap goes to a point of the screen and not to a button, since this hint has to close on a
    // tap anywhere.
    game.TapWorld(engine::Vec2(270, 480));
    game.Step(2);
    EXPECT_TRUE(talk->IsShown()) << "a tap while typing does nothing";
    game.StepSeconds(1.2);
    EXPECT_TRUE(talk->isShowOver);
    EXPECT_EQ(talk->txtDesc->text(), talk->strDesc);
    game.TapWorld(engine::Vec2(270, 480));
    game.Step(2);
    EXPECT_FALSE(talk->IsShown());
    EXPECT_EQ(closed, 1);

    // This kind of hint has a button of its own. It shares the closing callback with the first
    // one, so the count goes from 1 to 2.
    g->ShowGuide(GuideHintType::Func, "", "", "", [&] { ++closed; });
    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapUI("UIRoot/TipsPanel/Win_GuideWindow/Root/Hints/Hint03/BtnOk"));
    EXPECT_EQ(closed, 2);
}

TEST(MinorWindows, CheatPanelOpensOnFiveQuickEmblemTapsOnlyWithTheFlag) {
    GameOptions o;
    std::string err;
    ASSERT_TRUE(ParseGameOptions({"--cheats"}, o, err));
    EXPECT_TRUE(o.cheats);
    // The options are reset within the call, so the flag set by the first parse cannot be mistaken
    // for the default.
    ASSERT_TRUE(ParseGameOptions({}, o = GameOptions{}, err));
    EXPECT_FALSE(o.cheats);

    for (bool flag : {false, true}) {
        // Each pass gets a game of its own, so taps and windows of the run without the flag cannot
        // carry over into the run with it.
        TestGame game;
        ASSERT_TRUE(BootMinor(game, flag));
        CheatingWindow* w = CheatingWindow::Instance();
        ASSERT_NE(w, nullptr);
        // The world emblem of the main window, as a player taps it (straight to the panel without one).
        const bool emblem = engine::ComponentRegistry::Has("MainWindow");
        auto tap = [&](int n, float gap) {
            for (int i = 0; i < n; ++i) {
                if (emblem)
                    ASSERT_TRUE(game.TapUI(MainWindowPath() + "/Root/World Progress/Wold"));
                else
                    w->ClickToOpen();
                game.StepSeconds(gap);
            }
        };
        tap(4, 0.1f);
        EXPECT_FALSE(w->hasOpen) << "four taps";
        // The pause lets the taps made so far grow too old to count, so that the next series
        // starts from nothing.
        game.StepSeconds(1.5);
        // From the first to the fifth tap four gaps pass: 4 * 0.3 = 1.2 seconds, more than the one
        // second allowed. In the last series 4 * 0.15 = 0.6 seconds is quick enough.
        tap(5, 0.3f);
        EXPECT_FALSE(w->hasOpen) << "five taps spread over more than a second";
        game.StepSeconds(1.5);
        tap(5, 0.15f);
        // The same quick taps run in both passes, so the flag alone decides whether the panel
        // opens.
        EXPECT_EQ(w->hasOpen, flag) << (flag ? "with" : "without") << " --cheats";
    }
}

TEST(MinorWindows, CheatEntriesCompleteBuildsAndWipeTheSave) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game, true));
    CheatingWindow* w = CheatingWindow::Instance();
    ASSERT_NE(w, nullptr);
    auto& views = CheatingViewMgr::Instance().views;
    // The position in this list is the number given to tapEntry below. A new entry put in the
    // middle would shift the later ones, so the calls have to be changed with it.
    const std::vector<std::string> labels = {"解锁新建筑", "解锁全部建筑", "解锁新设施",
                                             "广告管理员", "广告工人",     "广告资源",
                                             "广告车子",   "废弃卫星",     "DeleteKeys"};
    ASSERT_EQ(views.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(views[i]->txt->text(), labels[i]);
    EXPECT_FALSE(w->btnCheating->gameObject().activeSelf());
    Open("CheatingWindow");
    game.StepSeconds(0.5);
    // Fires the entry's click directly, so it makes no difference where the entry lies on the
    // screen.
    auto tapEntry = [&](size_t i) { views[i]->btn->onClick.Invoke(); };

    BuildingInfo* b = World()->buildingInfo.get();
    double before = b->GetBuildProgress();
    tapEntry(0);
    EXPECT_GT(b->GetBuildProgress(), before);
    // Entry 1 is left until later on purpose: it completes all buildings, and entry 0 could then
    // no longer have raised the progress.
    tapEntry(2);
    bool anyFacility = false;
    // One raised facility is enough, and the test does not say which, so the loop gathers the
    // result over all of them.
    for (auto& [type, f] : World()->facilityInfo->FacilityDataDic) anyFacility |= f->Level() > 0;
    EXPECT_TRUE(anyFacility);
    // The four timed offers skip their wait, in panel order.
    const ADRewardType offers[] = {ADRewardType::Manager, ADRewardType::ExtraWorker, ADRewardType::Resources,
                                   ADRewardType::FlyBag};
    // Entries 3 to 6 match offers 0 to 3, so entry 3 is Manager and entry 6 is FlyBag. The order
    // of the array has to follow the panel.
    for (size_t i = 3; i <= 6; ++i) {
        ADRewardInfo* offer = ADRewardMgr::Instance().GetInfo(offers[i - 3]);
        ASSERT_NE(offer, nullptr);
        // Set back to 0 first, so the full showTime found after the click can only have come from
        // the entry.
        offer->curTime = 0;
        tapEntry(i);
        EXPECT_EQ(offer->curTime, offer->showTime) << EnumName(offers[i - 3]);
    }
    // The satellite's clock runs out.
    MainWindow* main = MainWindow::Instance();
    ASSERT_NE(main, nullptr);
    // The same pattern as for the offers: the clock starts from 0, so reaching goldTime is the
    // work of the entry.
    main->curGoldTime = 0;
    tapEntry(7);
    EXPECT_EQ(main->curGoldTime, main->goldTime);
    tapEntry(1);
    EXPECT_TRUE(b->IsUnlockAll());

    // The save must hold something beforehand, or the count of 0 after the wipe would prove
    // nothing.
    ASSERT_GT(LocalSave::Store().Count(), 0u);
    tapEntry(8);
    EXPECT_EQ(LocalSave::Store().Count(), 0u);
    EXPECT_TRUE(b->IsUnlockAll()) << "the running game is left as it is";
    // The wipe empties the store but must leave it usable, so a value written afterwards can be
    // read back.
    LocalSave::SetInt("AfterWipe", 3);
    EXPECT_EQ(LocalSave::GetInt("AfterWipe", 0), 3);

    ASSERT_TRUE(game.TapUI(kModal + "Win_CheatingWindow/Root/Button"));
    game.StepSeconds(0.5);
    EXPECT_FALSE(w->hasOpen);
}

TEST(MinorWindows, AWindowAssetWithoutItsChildrenIsLoggedAndStillOpensAndCloses) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    // A window reduced to its root: a RectTransform and the one script whose name goes in at %s,
    // with no children for that script to find.
    const char* bare = R"({"name": "Win_Bare", "layer": 5, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "%s"}]})";
    for (const char* type :
         {"NewWorldWindow", "WorldMaskWindow", "GoldItemWindow", "ZoMsgTipWindow", "RevealWindow",
          "SettingsWindow", "LanguageWindow", "RateWindow", "GuideWindow", "CheatingWindow"}) {
        char text[512];
        // The length is limited to the buffer. A text cut short would be broken JSON, which the
        // check on the parsed prefab is there to catch.
        std::snprintf(text, sizeof text, bare, type);
        auto prefab = engine::Prefab::Parse(text, std::string("bare ") + type);
        ASSERT_TRUE(prefab);
        // Cleared for each type, so a message logged by an earlier window cannot satisfy the check
        // for this one.
        game.ClearLogs();
        engine::GameObject* go = engine::Instantiate(*prefab);
        auto* w = go->GetComponent<BaseWindow>();
        ASSERT_NE(w, nullptr) << type;
        // The window is made outside the window manager, so the test itself takes it through its
        // life in order: init, open, some frames, close. The missing children have to be reported
        // at this first step.
        w->InitWindow();
        EXPECT_TRUE(game.HasLog(std::string(type) + ": no") || game.HasLog("names no")) << type;
        w->DoOpen();
        // Lets the window run open for some frames, where an update that used a missing child
        // without checking would crash the test.
        game.StepSeconds(0.3);
        w->DoClose(false);
        game.Step();
        // Destroyed before the next type is tried, with a frame stepped after it, so that two bare
        // windows are not alive together.
        engine::Scene::Current().Destroy(go);
        game.Step();
    }
}
