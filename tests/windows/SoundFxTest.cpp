// The short sound effects: each event plays its sound once (bursts within the cool-down count once), and
// none plays while the player has switched "Sound" off; the music is left alone by that switch.

#include "WindowsGameFixture.h"
#include "ads/ADRewardInfo.h"
#include "ads/ADRewardMgr.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/lang/SoundMgr.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "windows/SettingsWindow.h"
#include "windows/SoundFx.h"
#include "world/BuildViewItem.h"

namespace {

// Tests take a snapshot of the play counters, drive the game through Events, and compare a second
// snapshot with the first.
class SoundFxTest : public WindowsGame {
protected:
    // A sound that has not played yet has no entry and counts as 0, as does a missing SoundMgr;
    // the null test comes first, so the placeholder iterator is never compared.
    static int Played(const char* name) {
        SoundMgr* sound = SoundMgr::Instance();
        auto it = sound ? sound->playCount.find(name) : decltype(sound->playCount)::iterator{};
        return sound && it != sound->playCount.end() ? it->second : 0;
    }
    struct Counts {
        int tap, land, piece, part, world, boost;
        bool operator==(const Counts&) const = default;
    };
    // The values fill Counts by position and all are ints, so a changed order here or in the
    // struct would still compile but mix up the counters.
    static Counts All() {
        return {Played(SoundFx::kTap),
                Played(SoundFx::kLand),
                Played(BuildViewItem::kPieceSound),
                Played(SoundFx::kPartComplete),
                Played(SoundFx::kWorldComplete),
                Played(SoundFx::kBoost)};
    }
    // The first part that can be built, ordered, with one unit of its first material landed.
    BuildItemData* OrderAndLandOne() {
        for (BuildingItemData* p : Buildings()->BuildingItemDataList) {
            if (!Buildings()->IsCanBuild(p) || !p->StartBuild()) continue;
            game.Step(2);
            BuildItemData* item = p->BuildItemData.get();
            const EnumCurrencyType m = item->BuildCurrencyTypeList.front();
            item->AddCurrency(m, 1, {});
            return item;
        }
        // ADD_FAILURE records the failure without leaving the function, so callers must check for
        // the null that follows.
        ADD_FAILURE() << "no part can be ordered";
        return nullptr;
    }
    // Triggers a tap, a landing, a part completion and a boost in turn. The half-second pauses
    // outlast the 0.1 s landing cool-down, so one event cannot mute the next. It returns void
    // because ASSERT_NE needs that, and a failed assert leaves only this helper, not the calling
    // test.
    void Events() {
        Tap(main->btnSet.Get());  // the settings gear
        game.StepSeconds(0.5);
        WindowMgr::Instance().CloseWindow("SettingsWindow");
        game.StepSeconds(0.5);
        BuildItemData* item = OrderAndLandOne();
        ASSERT_NE(item, nullptr);
        game.StepSeconds(0.5);
        item->BuildComplete();  // the part's pieces finish and bounce
        game.StepSeconds(0.5);
        ADRewardMgr::Instance().GetInfo(ADRewardType::Manager)->Use();
        game.StepSeconds(0.5);
    }
};

// Runs as one continuous game, and each phase relies on the state left by the one before: sounds
// on, a burst of landings, sounds off, then the finished world.
TEST_F(SoundFxTest, EachEventPlaysItsSoundOnceAndNoneWhileSoundIsOff) {
    ASSERT_NE(SoundMgr::Instance(), nullptr);
    const Counts start = All();
    Events();
    const Counts after = All();
    EXPECT_EQ(after.tap - start.tap, 1);
    // Landings and pieces have only a lower bound here, while the tap, part and boost sounds must
    // play exactly once.
    EXPECT_GE(after.land - start.land, 1);
    EXPECT_GE(after.piece - start.piece, 1);
    EXPECT_EQ(after.part - start.part, 1);
    EXPECT_EQ(after.world - start.world, 0) << "the world is far from complete";
    EXPECT_EQ(after.boost - start.boost, 1);

    // Landings in one burst: one sound per cool-down.
    BuildItemData* item = OrderAndLandOne();
    ASSERT_NE(item, nullptr);
    // Taken straight after a landing with no frame stepped in between, so the three landings below
    // fall inside its cool-down. If the count is 2 here, it stays 2 through the burst and becomes
    // 3 with the landing after the 0.2 s wait.
    const int landed = Played(SoundFx::kLand);
    for (int i = 0; i < 3; ++i) item->AddCurrency(item->BuildCurrencyTypeList.front(), 1, {});
    EXPECT_EQ(Played(SoundFx::kLand), landed) << "within 0.1 s of the last landing";
    game.StepSeconds(0.2);
    item->AddCurrency(item->BuildCurrencyTypeList.front(), 1, {});
    EXPECT_EQ(Played(SoundFx::kLand), landed + 1);
    item->BuildComplete();
    game.StepSeconds(0.5);

    // Switched off: nothing plays, and the music keeps its own switch.
    SettingsMgr::Instance().SetOpenSound(false);
    const bool music = SettingsMgr::Instance().OpenMusic();
    // The same events that raised the counters above must now leave all of them equal, the
    // fanfare's included.
    const Counts before = All();
    Events();
    EXPECT_EQ(All(), before);
    EXPECT_EQ(SettingsMgr::Instance().OpenMusic(), music);
    // Needed for the fanfare check below, which expects a sound to play.
    SettingsMgr::Instance().SetOpenSound(true);
    game.StepSeconds(0.5);

    // The last part of the world: the fanfare, once.
    int guard = 0;
    while (!Buildings()->IsUnlockAll() && guard++ < 400) Buildings()->UnLockFirst();
    // The loop above ends either with everything unlocked or after 400 attempts; this tells the
    // two apart.
    ASSERT_TRUE(Buildings()->IsUnlockAll());
    game.Step();
    // An absolute count rather than a difference, so it also fails if an earlier phase had already
    // played the fanfare.
    EXPECT_EQ(Played(SoundFx::kWorldComplete), 1);
    for (int i = 0; i < 5 && guard < 400; ++i) Buildings()->UnLockFirst();
    game.StepSeconds(0.5);
    EXPECT_EQ(Played(SoundFx::kWorldComplete), 1) << "not again";
}

// Follows the switch from the button to the setting and its two icons, then across a restart,
// where the setting must come back as off.
TEST_F(SoundFxTest, TheSoundSwitchSitsBesideMusicAndIsKept) {
    WindowMgr::Instance().OpenWindow("SettingsWindow");
    game.StepSeconds(0.5);
    SettingsWindow* w = SettingsWindow::Instance();
    ASSERT_TRUE(w && w->mBtnSound && w->mImgSoundOn && w->mImgSoundOff);
    EXPECT_TRUE(w->mImgSoundOn->gameObject().activeSelf());
    Tap(w->mBtnSound.Get());
    EXPECT_FALSE(SettingsMgr::Instance().OpenSound());
    EXPECT_FALSE(w->mImgSoundOn->gameObject().activeSelf());
    EXPECT_TRUE(w->mImgSoundOff->gameObject().activeSelf());
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic()) << "the music switch is its own";
    ASSERT_TRUE(game.Restart());
    // The setting is read again only once start-up has finished; `w` was fetched before the
    // restart and is not used after it.
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_FALSE(SettingsMgr::Instance().OpenSound());
}

}  // namespace
