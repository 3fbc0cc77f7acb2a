// Counters imported at the edges of the 32-bit range: the next starts count on without wrapping round.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "app/GameApp.h"
#include "app/GameOptions.h"
#include "framework/save/LocalSave.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "support/TestGame.h"

namespace {

void Import(TestGame& game, const std::string& json) {
    const std::string file = game.dataDir() + "/import.json";
    std::ofstream(file) << json;
    GameOptions options;
    options.dataDir = game.dataDir();
    options.importSave = file;
    ASSERT_EQ(GameApp::RunSaveTool(options), 0);
}

TEST(SavedCounterEdges, ImportedCountersAtTheInt32EdgesSurviveTwoStarts) {
    struct Case {
        int32_t gameCount;
        int32_t worldId;
        int32_t expectedWorld;
    };
    const std::vector<Case> cases = {
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX - 1},
        {INT32_MIN, INT32_MIN, 1},  // not a world: the first one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameCount) + " / " + std::to_string(c.worldId));
        TestGame game;
        Import(game, "{\"GameCount\": " + std::to_string(c.gameCount) +
                         ", \"CUR_WORLD_ID_KEY\": " + std::to_string(c.worldId) + "}");
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
        for (int start = 0; start < 2; ++start) {
            game.StepSeconds(1.0);
            const int32_t count = LocalSave::GetInt("GameCount", 0);
            // Counting on from the bottom is fine; from the top it stays at the top.
            EXPECT_TRUE(c.gameCount == INT32_MIN ? count > INT32_MIN : count >= c.gameCount) << count;
            EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), c.expectedWorld);
            FactoryInfo* next = FactoryMgr::Instance().GetNextFactory();
            ASSERT_TRUE(next);
            EXPECT_GE(next->WorldID, c.expectedWorld);
            ASSERT_TRUE(game.Restart());
            ASSERT_TRUE(game.StepUntilReady());
        }
    }
}

}  // namespace
