// Saves the bot did not make itself: one from the middle of a world, one with every queue slot taken, one
// whose tutorial was skipped, and a language other than the default. The game starts on each and the bot
// still plays the world to its end through the screen alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/tutorial/TutorialMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"

namespace {
constexpr float kStep = 1.0f / 15.0f;
constexpr double kWorldBound = 120 * 60;  // world 1 takes the bot about 49 minutes from a fresh start

FactoryInfo* World() { return FactoryMgr::Instance().curFactoryInfo; }
BuildingInfo* Parts() { return World()->buildingInfo.get(); }
FacilityInfo* Facilities() { return World()->facilityInfo.get(); }

// Completes parts (and, where a part waits for them, facility levels) the way the cheat panel does, until
// `share` of the world's parts stand.
bool BuildUpTo(float share) {
    for (int round = 0; round < 200 && Parts()->GetBuildProgress() < share; ++round) {
        bool any = false;
        for (BuildingItemData* part : Parts()->BuildingItemDataList)
            if (Parts()->GetBuildProgress() < share && part->IsCanBuild()) {
                part->BuildAll();
                any = true;
            }
        if (!any)
            for (FacilityData* facility : Facilities()->FacilityDataList)
                if (!any && facility->IsCanBuild()) {
                    facility->BuildAll();
                    any = true;
                }
        if (!any) return false;
    }
    return Parts()->GetBuildProgress() >= share;
}

// Puts up the facilities the buildings wait for, then completes parts one by one, until `count` parts
// could be ordered at once.
bool OpenParts(int count) {
    auto open = [] {
        int n = 0;
        for (BuildingItemData* part : Parts()->BuildingItemDataList) n += part->IsCanBuild() ? 1 : 0;
        return n;
    };
    for (int round = 0; round < 200 && open() < count; ++round) {
        for (FacilityData* facility : Facilities()->FacilityDataList)
            if (facility->Level() == 0 && facility->IsCanBuild()) facility->BuildAll();
        if (open() < count && !BuildUpTo(Parts()->GetBuildProgress() + 0.001f)) return false;
    }
    return open() >= count;
}

// Queues the next parts that can be built until the queue holds `count`.
int QueueParts(int count) {
    for (BuildingItemData* part : Parts()->BuildingItemDataList)
        if (Parts()->GetScheduleNum() < count && !Parts()->IsInSchedule(part) && part->IsCanBuild())
            part->StartBuild();
    return Parts()->GetScheduleNum();
}

// The first material of the current build, half delivered.
void DeliverHalfOfTheCurrentBuild() {
    IBuildData* current = World()->GetBuildData();
    ASSERT_NE(current, nullptr);
    BuildItemData* item = current->GetBuildItem();
    ASSERT_FALSE(item->BuildDataDic.empty());
    auto& [type, need] = *item->BuildDataDic.begin();
    item->AddCurrency(type, need->CostCount / 2, {});
    ASSERT_GT(need->BuildCount(), 0);
}

struct BadSave {
    const char* name;
    // Flags for the bot's start.
    std::vector<std::string> args;
    // Makes the save in a game started without the bot (null: the bot starts on a fresh save).
    std::function<void()> prepare;
    // Writes values straight into the store before any start.
    std::function<void()> presave;
    // Once the bot's game has started: the save (or flag) took effect.
    std::function<void()> check;
};

void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

const BadSave kCases[] = {
    {"MiddleOfTheWorld",
     {},
     [] {
         ASSERT_TRUE(BuildUpTo(0.5f));
         ASSERT_EQ(QueueParts(1), 1);
         DeliverHalfOfTheCurrentBuild();
     },
     nullptr,
     [] {
         EXPECT_GE(Parts()->GetBuildProgress(), 0.5f);
         ASSERT_EQ(Parts()->GetScheduleNum(), 1);
         EXPECT_GT(Parts()->ListSchedule[0]->BuildItemData->GetProgress(), 0.0f);
     }},
    {"EveryQueueSlotTaken",
     {},
     [] {
         ASSERT_TRUE(OpenParts(ScheduleList<BuildingItemData>::MAX_SCHEDULE));
         // Three slots bought with videos, the longest nearly run out: four parts queued.
         for (float left : {20.0f, 150.0f, 290.0f}) Parts()->AddScheduleQueue()->TimeLeft = left;
         ASSERT_EQ(QueueParts(ScheduleList<BuildingItemData>::MAX_SCHEDULE),
                   ScheduleList<BuildingItemData>::MAX_SCHEDULE);
         DeliverHalfOfTheCurrentBuild();
     },
     nullptr,
     [] {
         EXPECT_EQ(Parts()->GetScheduleNum(), ScheduleList<BuildingItemData>::MAX_SCHEDULE);
         EXPECT_EQ(Parts()->GetQueueInfoNum(), 3);
     }},
    {"TutorialSkipped",
     {},
     nullptr,
     [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); },
     [] { EXPECT_FALSE(TutorialMgr::Instance().IsInFeature()); }},
    {"GermanLanguage",
     {"--lang", "de"},
     nullptr,
     nullptr,
     [] { EXPECT_EQ(LanguageMgr::Instance().CurLang(), LanguageMgr::ParseLanguageCode("de")); }},
};

class AutoPlayBadSave : public ::testing::TestWithParam<BadSave> {};

}  // namespace

TEST_P(AutoPlayBadSave, TheBotStillFinishesTheWorld) {
    const BadSave& c = GetParam();
    TestGame game(1'800'000'000.0, kStep);
    const std::vector<std::string> quiet = {"--ads", "off", "--log-level", "info"};
    if (c.presave) {
        ASSERT_TRUE(LocalSave::Open(game.dataDir() + "/save.db"));
        c.presave();
        LocalSave::Close();
    }
    if (c.prepare) {
        ASSERT_TRUE(game.Boot(quiet));
        ASSERT_TRUE(game.StepUntilReady());
        c.prepare();
        ASSERT_FALSE(HasFatalFailure());
        game.Quit();
    }
    std::vector<std::string> args = {"--autoplay"};
    args.insert(args.end(), quiet.begin(), quiet.end());
    args.insert(args.end(), c.args.begin(), c.args.end());
    game.ClearLogs();
    ASSERT_TRUE(game.Boot(args));
    AutoPlayer* bot = AutoPlayer::Current();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(game.StepUntilReady());
    if (c.check) c.check();
    double played = 0;
    while (FactoryMgr::Instance().CurWorldID() < 2 && !bot->stuck() && played < kWorldBound) {
        game.StepSeconds(10);
        played += 10;
    }
    ASSERT_FALSE(bot->stuck()) << bot->Summary();
    ASSERT_EQ(FactoryMgr::Instance().CurWorldID(), 2) << bot->Summary();
    EXPECT_TRUE(FactoryMgr::Instance().GetFactoryInfoFromID(1)->buildingInfo->IsUnlockAll());
    std::printf("%s: %s\n", c.name, bot->Summary().c_str());
}

INSTANTIATE_TEST_SUITE_P(Saves, AutoPlayBadSave, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadSave>& info) { return info.param.name; });
