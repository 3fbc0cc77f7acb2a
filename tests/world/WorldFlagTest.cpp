// --world N: a fresh game on world N.

#include "WorldFixture.h"
#include "app/GameOptions.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "world/FactoryViewMgr.h"

namespace {

// Checks the --world option at two levels: a full boot, after which the model and the shown view
// must agree on the world, and the option parser alone with no game started.
class WorldFlagTest : public WorldFixture {};

TEST_F(WorldFlagTest, StartsOnTheGivenWorldAndItsMap) {
    ASSERT_TRUE(game->Boot({"--assets", assets, "--world", "5"}));
    ASSERT_TRUE(game->StepUntilReady());
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 5);
    // World 5 is shown on map 2, so the view's name carries 2 while its factoryInfo keeps world
    // number 5.
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 2);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->gameObject->name(), "Factory_2_1(Clone)");
    EXPECT_EQ(View()->factoryInfo->WorldID, 5);
    EXPECT_TRUE(View()->factoryInfo->IsUnlock());
}

TEST(WorldFlagOptions, WantsAWorldNumber) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({"--world", "3"}, o, error)) << error;
    EXPECT_EQ(*o.world, 3);
    // Zero, a negative, a word and 100001 must all be refused with an error naming the option.
    for (const char* bad : {"0", "-2", "three", "100001"}) {
        GameOptions b;
        EXPECT_FALSE(ParseGameOptions({"--world", bad}, b, error)) << bad;
        EXPECT_NE(error.find("--world"), std::string::npos);
    }
}

}  // namespace
