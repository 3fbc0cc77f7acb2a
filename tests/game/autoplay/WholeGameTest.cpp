// The whole game as the bot plays it: worlds 1 to 4 (every map once, then map 1 again) from a fresh start,
// and the same with the game quit and started again in the middle of world 2, which must lose nothing of
// the world's progress and never stall. Minutes of game time each, so the sanitizer pass leaves them to the
// soak run (tools/soak.py).

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/autoplay/AutoPlayer.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"

namespace {
constexpr float kStep = 1.0f / 15.0f;
// Game seconds one world may take the bot at most (ads off it takes 49, 77, 59 and 49 minutes).
constexpr double kWorldBound = 120 * 60;
constexpr int kMaps = 3;

FactoryMgr& Worlds() { return FactoryMgr::Instance(); }

void Materials(std::ostringstream& out, const BuildItemData& item) {
    out << " state " << static_cast<int>(item.State());
    for (const auto& [type, need] : item.BuildDataDic)
        out << " " << static_cast<int>(type) << ":" << need->BuildCount() << "/" << need->CostCount;
}

// What the save holds of the current world: every part and facility with its state and delivered
// material, the facilities' levels and stores, both queues with their build ids and extra slots.
std::string WorldState() {
    FactoryInfo* world = Worlds().curFactoryInfo;
    if (!world) return "no world";
    std::ostringstream out;
    // Not the next build id: it only orders queued items and is taken up again from the queue at load.
    out << "world " << world->WorldID << " map " << world->FactoryID << "\n";
    for (BuildingItemData* part : world->buildingInfo->BuildingItemDataList) {
        out << "part " << part->RowIndex();
        Materials(out, *part->BuildItemData);
        out << "\n";
    }
    for (FacilityData* facility : world->facilityInfo->FacilityDataList) {
        out << "facility " << facility->RowIndex() << " level " << facility->Level();
        if (auto* store = dynamic_cast<FacilityStorageData*>(facility)) out << " store " << store->Storage();
        Materials(out, *facility->buildItemData);
        out << "\n";
    }
    out << "part queue";
    for (BuildingItemData* part : world->buildingInfo->ListSchedule)
        out << " " << part->RowIndex() << "#" << part->BuildID;
    out << " slots " << world->buildingInfo->GetQueueInfoNum() << "\nfacility queue";
    for (FacilityData* facility : world->facilityInfo->ListSchedule)
        out << " " << facility->RowIndex() << "#" << facility->BuildID;
    out << " slots " << world->facilityInfo->GetQueueInfoNum() << "\n";
    return out.str();
}

// The bot plays the current world, `world`, until it moves on to the next; returns the game seconds it took.
double PlayWorld(TestGame& game, int world) {
    AutoPlayer* bot = AutoPlayer::Current();
    EXPECT_NE(bot, nullptr);
    if (!bot) return 0;
    EXPECT_EQ(Worlds().CurWorldID(), world);
    EXPECT_EQ(Worlds().CurFactoryID(), (world - 1) % kMaps + 1) << "worlds cycle through the maps";
    double played = 0;
    while (Worlds().CurWorldID() == world && !bot->stuck() && played < kWorldBound) {
        game.StepSeconds(10);
        played += 10;
    }
    EXPECT_FALSE(bot->stuck()) << "world " << world << ": " << bot->Summary();
    EXPECT_EQ(Worlds().CurWorldID(), world + 1)
        << "world " << world << " not done in " << played << " game s: " << bot->Summary();
    FactoryInfo* done = Worlds().GetFactoryInfoFromID(world);
    EXPECT_TRUE(done->buildingInfo->IsUnlockAll()) << "world " << world << " moved on unfinished";
    std::printf("world %d (map %d) done in %.0f game s\n", world, done->FactoryID, played);
    return played;
}

void ExpectNoErrors(const TestGame& game) {
    int errors = 0;
    for (const auto& line : game.Logs()) {
        // The remote configuration writes its version line as an error, and a build without a
        // configuration address cannot download it: both say so at every start and are not faults.
        if (line.text.starts_with("当前游戏版本号:") || line.text == "conf Error:no address is set") continue;
        if (line.level >= engine::LogLevel::Error && errors++ < 10) ADD_FAILURE() << line.text;
    }
    EXPECT_EQ(errors, 0) << "error lines in the log";
}

}  // namespace

TEST(WholeGame, TheBotPlaysWorldsOneToFourFromAFreshStart) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "off", "--log-level", "info"}));
    for (int world = 1; world <= 4; ++world) {
        PlayWorld(game, world);
        if (HasFailure()) break;
    }
    EXPECT_EQ(AutoPlayer::Current()->worldsDone(), 4) << AutoPlayer::Current()->Summary();
    ExpectNoErrors(game);
    std::printf("%s\n", AutoPlayer::Current()->Summary().c_str());
}

TEST(WholeGame, ARestartInTheMiddleOfWorldTwoLosesNothingAndPlaysOn) {
    TestGame game(1'800'000'000.0, kStep);
    ASSERT_TRUE(game.Boot({"--autoplay", "--ads", "off", "--log-level", "info"}));
    PlayWorld(game, 1);
    ASSERT_FALSE(HasFailure());

    // Into world 2 until half its parts stand, then quit the way a player does and start again.
    double played = 0;
    while (Worlds().curFactoryInfo->buildingInfo->GetBuildProgress() < 0.5f && played < kWorldBound) {
        game.StepSeconds(5);
        played += 5;
    }
    ASSERT_EQ(Worlds().CurWorldID(), 2);
    ASSERT_GE(Worlds().curFactoryInfo->buildingInfo->GetBuildProgress(), 0.5f);
    const std::string before = WorldState();
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntilReady());
    EXPECT_EQ(WorldState(), before) << "the restart lost or changed progress";

    PlayWorld(game, 2);
    PlayWorld(game, 3);
    PlayWorld(game, 4);
    EXPECT_EQ(AutoPlayer::Current()->worldsDone(), 3) << AutoPlayer::Current()->Summary();
    ExpectNoErrors(game);
}
