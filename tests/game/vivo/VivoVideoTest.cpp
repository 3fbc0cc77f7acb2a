// A rewarded video through the whole game and the Vivo adapter: the ads window's button, MyAdManager,
// PlatformManager, AdapterVivoApk and the stand-in SDK on a real JVM, whose answers come from Java threads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "ads/ADRewardMgr.h"
#include "engine/core/Log.h"
#include "engine/java/JvmTestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "platform/AdapterVivoApk.h"
#include "platform/PlatformManager.h"
#include "platform/config/PlatformConfig.h"
#include "support/TestGame.h"
#include "windows/AdsWindow.h"

namespace {

using T = ADRewardType;

// Where the fly-bag boost started: the thread of the state change that turns it on.
struct BoostStart {
    bool seen = false;
    std::thread::id thread;
    void OnStateChange(const MsgArgs& args) {
        if (args.IsEnum<ADRewardType>(0) && args.Enum<ADRewardType>(0) == ADRewardType::FlyBag &&
            args.Bool(1)) {
            seen = true;
            thread = std::this_thread::get_id();
        }
    }
};
constexpr const char* kPanel = "UIRoot/NormalPanel/Win_MainWindow/Root/ADRewardTime/";
constexpr const char* kAds = "UIRoot/ModalPanel/Win_AdsWindow/BG/";

class VivoVideoTest : public JvmTest {
protected:
    void TearDown() override {
        if (PlatformManager::HasInstance())
            PlatformManager::Instance()->adapter = std::make_unique<AdapterBase>();
        JvmTest::TearDown();
    }
    static ADRewardInfo& info(T t) { return *ADRewardMgr::Instance().GetInfo(t); }
    TestGame game;
};

TEST_F(VivoVideoTest, OnlyAWatchedVideoStartsTheBoostOnTheMainThread) {
    game.SetWiring([] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
    ASSERT_TRUE(game.Boot({"--lang", "en"}));
    ASSERT_TRUE(game.StepUntilReady());
    PlatformConfig::Instance().RewardedId = {"r1", "r2"};
    PlatformManager::Instance()->adapter = std::make_unique<AdapterVivoApk>();
    std::vector<std::string> lines;
    const int sink =
        engine::Log::AddSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });

    game.StepSeconds(60.5);
    ASSERT_EQ(info(T::FlyBag).state, ADRewardState::Show);
    ASSERT_TRUE(game.TapUI(std::string(kPanel) + "Carry"));
    game.StepSeconds(0.5);
    ASSERT_TRUE(AdsWindow::IsShowing(T::FlyBag));
    ScriptMode("thread");
    const std::string button = std::string(kAds) + "Vehicle/button";

    // Three failed loads: no boost, the give-up message, and the game goes on.
    Script("reward.load", "fail,fail,fail");
    ASSERT_TRUE(game.TapUI(button));
    Join();
    game.StepSeconds(1);
    EXPECT_EQ(info(T::FlyBag).state, ADRewardState::Show);
    EXPECT_TRUE(AdsWindow::IsShowing(T::FlyBag));
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "VIVO 创建激励视频广告 尝试次数过多,激励视频广告加载失败"),
        lines.end());

    // Closed before the reward: no boost.
    Script("reward.show", "show+close");
    ASSERT_TRUE(game.TapUI(button));
    Join();
    game.StepSeconds(1);
    EXPECT_EQ(info(T::FlyBag).state, ADRewardState::Show);
    Join();  // the next video is preloaded meanwhile

    // Watched: the preloaded video plays at once; reward and close arrive on a Java thread, and the boost
    // starts on the main thread (how soon depends on when the Java thread answers, so only the thread is
    // asserted).
    BoostStart start;
    Send::RegisterMsg(SendType::ADRewardStateChange, BroadcastCallBack(&start, &BoostStart::OnStateChange));
    ASSERT_TRUE(game.TapUI(button));
    Join();
    game.Step(2);
    EXPECT_EQ(info(T::FlyBag).state, ADRewardState::InUse);
    EXPECT_FALSE(AdsWindow::IsShowing(T::FlyBag));
    ASSERT_TRUE(start.seen);
    EXPECT_EQ(start.thread, std::this_thread::get_id()) << "the boost started off the main thread";
    Send::UnregisterMsg(SendType::ADRewardStateChange, BroadcastCallBack(&start, &BoostStart::OnStateChange));
    engine::Log::RemoveSink(sink);
}

}  // namespace
