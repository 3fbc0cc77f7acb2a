/*
 * Checks asset loading, time stamps and object lookups of the framework's helpers. Each test holds
 * a TestProcess, whose data directory and log serve the asset test. That test points the asset
 * store at a folder it fills itself, so the files written there decide what can be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "framework/util/LocalAssetMgr.h"
#include "framework/util/TimeMgr.h"
#include "framework/util/Util.h"
#include "support/TestProcess.h"

namespace fs = std::filesystem;

TEST(LocalAssetMgrTest, MissingAssetsLogTheirExactTexts) {
    TestProcess game;
    fs::path dir = fs::path(game.dataDir()) / "assets";
    fs::create_directories(dir / "UI");
    fs::create_directories(dir / "refdata");
    // Load_UI puts Win_ before the name, so this file lies where the window Text is looked up, yet
    // holds no window.
    std::ofstream(dir / "UI/Win_Text.txt") << "not a window";
    std::ofstream(dir / "refdata/map.txt") << "x";
    engine::AssetStore::SetRoot(dir.string());
    LocalAssetMgr& m = LocalAssetMgr::Instance();

    EXPECT_FALSE(m.Load_Material("Glass"));
    EXPECT_FALSE(m.Load_UI("Text")) << "a text where a window should be counts as missing";
    EXPECT_FALSE(m.Load_UIPrefab("WindowMask"));
    EXPECT_FALSE(m.Load_UISprite("UI/Machine", "MAlloyPoint"));
    EXPECT_FALSE(m.Load_Music("bgm"));
    EXPECT_FALSE(m.Load_Prefab("World_1/Thing"));
    int calls = 0;
    std::shared_ptr<engine::TextAsset> got;
    // The callback runs exactly once even when the asset is missing, with null, so a caller
    // waiting for it is not left hanging.
    m.Load_RefData("nothing", [&](auto a) {
        ++calls;
        got = a;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    // A file that exists does load, which shows that the root is right and the failures above are
    // real misses.
    EXPECT_TRUE(m.Load_RefData("map"));

    // The messages carry the path as built from prefix and name: bgm becomes Sound/bgm, and the
    // sprite is joined to its atlas below Atlas.
    for (const char* line :
         {"Failed Load_Material from Material/Glass", "Failed UIPrb_Local from UI/Win_Text",
          "Failed Load_UIPrefab from UI/Prefab/WindowMask",
          "Load_UISprite: sprite = Atlas/UI/Machine/MAlloyPoint, failed!", "Failed Load_Music from Sound/bgm",
          "Failed Load_Prefab from Prefab/World_1/Thing", "Failed Load_RefData from refdata/nothing"})
        EXPECT_TRUE(game.HasLog(line)) << line;
}

TEST(TimeMgrTest, StampsInSecondsAndMillisecondsRoundToNearestEven) {
    TestProcess game;
    // The fraction .2506 is 250.6 ms, so rounding gives 251 where cutting off would give 250.
    engine::WallClock::SetSource([] { return 1'700'000'000.2506; });
    EXPECT_EQ(TimeMgr::Instance().GetTimeStamp(true), 1'700'000'000);
    EXPECT_EQ(TimeMgr::Instance().GetTimeStamp(false), 1'700'000'000'251);
    // 2.5 and 3.5 both lie halfway, and each goes to its even neighbour, 2 and 4.
    EXPECT_EQ(TimeMgr::FromSeconds(2.5, true), 2);
    EXPECT_EQ(TimeMgr::FromSeconds(3.5, true), 4);
    using namespace std::chrono;
    // One day and half a second after the epoch: 86400.5 s is again a tie and goes to the even
    // 86400.
    system_clock::time_point t{seconds(86400) + milliseconds(500)};
    EXPECT_EQ(TimeMgr::Instance().GetTimeStamp(t, false), 86'400'500);
    EXPECT_EQ(TimeMgr::Instance().GetTimeStamp(t, true), 86'400);
}

TEST(UtilTest, ChildControlsByPathAndMissingComponents) {
    TestProcess game;
    auto& scene = engine::Scene::Current();
    engine::GameObject* root = scene.CreateObject("Win");
    // The inner call creates Panel under the root first, so the button's path from the root is
    // Panel/Btn.
    engine::GameObject* btn =
        scene.CreateObject("Btn", &scene.CreateObject("Panel", &root->transform())->transform());
    auto* cam = Util::AddMissingComponent<engine::Camera>(btn);
    // The second call must return the component already there instead of adding another.
    EXPECT_EQ(Util::AddMissingComponent<engine::Camera>(btn), cam);
    EXPECT_EQ(Util::GetChildControl<engine::Camera>(root, "Panel/Btn"), cam);
    // A path starts at the root's direct children; a bare name is not searched for further down.
    EXPECT_EQ(Util::GetChildControl<engine::Camera>(root, "Btn"), nullptr);
    // The object is found but has no light, and the lookup adds none.
    EXPECT_EQ(Util::GetChildControl<engine::Light>(root, "Panel/Btn"), nullptr);
    btn->transform().SetLocalPosition({1, 2, 3});
    Util::SetPosY(&btn->transform(), 9);
    EXPECT_EQ(btn->transform().localPosition(), engine::Vec3(1, 9, 3));
}
