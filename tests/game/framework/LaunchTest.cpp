/*
 * Drives the start-up sequence, the frame loop and the app's focus, pause and quit events through
 * a test game, and checks the order in which things happen. A recorder takes the place of the
 * game's managers: its callbacks append names to one shared list, and the tests compare positions
 * and counts in that list with the launch object's step counter. The recorder's flags and the
 * wiring have to be in place before the boot, because the wiring callback reads them. After the
 * boot a test advances frame by frame or until start-up is ready, often clearing the list first so
 * that earlier entries don't count. The last test leaves the recorder out and checks the names
 * which the real layers register.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "engine/platform/AppEvents.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/base/ISingleton.h"
#include "framework/core/BattleMgr.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/GameStateMgr.h"
#include "framework/core/Launch.h"
#include "framework/core/LaunchSteps.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/service/AdPlacement.h"
#include "support/TestGame.h"

namespace {

// Stands in for the managers of later layers and records every call into them, and the messages seen.
class Recorder {
public:
    // One log in call order, shared by start-up steps, updates, windows and the placement, so an
    // index in it can stand for time.
    std::vector<std::string> calls;
    std::vector<float> progress;
    // Plain counters that never enter `calls`, so a save or focus message cannot disturb a test
    // that compares the whole list.
    int trySave = 0, focusOn = 0, nextSchedule = 0;
    // The placement's row 9: the agreement is shown, then waited for, then the SDK starts.
    struct Placement : IAdPlacement {
        explicit Placement(Recorder& r) : rec(r) {}
        Recorder& rec;
        void ShowAd(const std::string&) override {}
        void ShowVideo(VideoResult) override {}
        bool IsVideoAvailable() const override { return true; }
        void ShowFirstStartTip() override { rec.calls.push_back("placement:FirstStartTip"); }
        engine::Routine WaitAgreement() override {
            // The flag is read through the reference whenever the condition is evaluated, so a
            // test can hold start-up here and let it go on by setting `agreementGiven` in mid-run.
            co_await engine::WaitUntil([this] { return rec.agreementGiven; });
            co_await engine::Wait(0.5f);
            rec.calls.push_back("SdkInit");
        }
    };
    // Matters only once the placement is bound; with the gate off nothing reads it.
    bool agreementGiven = true;
    bool useAgreementGate = false;

    void Wire() {
        // Builds one callback per name. The inner lambda keeps the bare pointer, not a copy of the
        // text, so pass string literals or something else that lives as long as the registration.
        auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        // Under the rows and slots the game's layers use, so these replace the real managers.
        LaunchSteps::AddStartup(StartupRow::RefData, 0, "RefData", rec("RefData"));
        LaunchSteps::AddStartup(StartupRow::Language, 0, "Language", rec("Language"));
        LaunchSteps::AddStartup(StartupRow::Factory, 0, "Factory", rec("Factory"));
        LaunchSteps::AddStartup(StartupRow::Tutorial, 0, "Tutorial", rec("Tutorial"));
        LaunchSteps::AddStartup(StartupRow::CameraView, 0, "CameraView", rec("CameraView"));
        LaunchSteps::AddStartup(StartupRow::FactoryView, 0, "FactoryView", rec("FactoryView"));
        LaunchSteps::AddStartup(StartupRow::AdRewards, 1, "MyAd", rec("MyAd"));  // out of order on purpose
        LaunchSteps::AddStartup(StartupRow::AdRewards, 0, "ADReward", rec("ADReward"));
        LaunchSteps::AddStartup(StartupRow::Agreement, 0, "FirstStartTip", rec("FirstStartTip"));
        // Order 1 is the place WorkerMgr.Init holds in this row, behind BattleMgr.StartBattle;
        // order 0 would take the place of the battle start instead.
        LaunchSteps::AddStartup(StartupRow::Play, 1, "Worker", rec("Worker"));
        LaunchSteps::AddOnStartBattle(0, "TutorialStartBattle", rec("TutorialStartBattle"));
        LaunchSteps::AddOnStartBattle(1, "OfflineInit", rec("OfflineInit"));
        // Registered first although it runs last in a frame: the slot decides the order, not the
        // sequence of these calls.
        LaunchSteps::AddUpdate(FrameSlot::WorkerMgr, "u:Worker", rec("u:Worker"));
        LaunchSteps::AddUpdate(FrameSlot::FactoryMgr, "u:Factory", rec("u:Factory"));
        LaunchSteps::AddUpdate(FrameSlot::ADRewardMgr, "u:ADReward", rec("u:ADReward"));
        LaunchSteps::AddUpdate(FrameSlot::MyAdManager, "u:MyAd", rec("u:MyAd"));
        LaunchSteps::AddUpdate(FrameSlot::CameraViewMgr, "u:CameraView", rec("u:CameraView"));
        LaunchSteps::AddUpdate(FrameSlot::FactoryViewMgr, "u:FactoryView", rec("u:FactoryView"));
        // A state switch calls the first function for each window group and then the second for
        // the new state, which gives "close0" to "close4" followed by "open:Loading".
        LaunchSteps::SetStateWindows(
            [this](int g) { calls.push_back("close" + std::to_string(g)); },
            [this](GameState s) { calls.push_back(std::string("open:") + GameStateName(s)); });
        LaunchSteps::AddOnPause(0, "offline",
                                [this](bool p) { calls.push_back(p ? "offline:pause" : "offline:resume"); });
        // Ownership passes to AdPlacement, while the placement keeps a reference back to this
        // recorder, which therefore has to outlive it.
        if (useAgreementGate) AdPlacement::Bind(std::make_unique<Placement>(*this));
        Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &Recorder::OnProgress));
        Send::RegisterMsg(SendType::TrySaveData, BroadcastCallBack(this, &Recorder::OnTrySave));
        Send::RegisterMsg(SendType::FocusOn, BroadcastCallBack(this, &Recorder::OnFocusOn));
        Send::RegisterMsg(SendType::RefreshNextSchedule, BroadcastCallBack(this, &Recorder::OnNextSchedule));
    }
    // Stored twice: the value for checking the fractions, the name for placing the report among
    // the other calls.
    void OnProgress(const MsgArgs& a) {
        progress.push_back(a.Float(0));
        calls.push_back("progress");
    }
    void OnTrySave(const MsgArgs&) {
        ++trySave;
        // Writes the running count rather than a constant, so the stored value tells which save
        // request wrote it.
        LocalSave::SetInt("saved_by_handler", trySave);
    }
    void OnFocusOn(const MsgArgs&) { ++focusOn; }
    void OnNextSchedule(const MsgArgs&) { ++nextSchedule; }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    // Gives the first occurrence, or -1 if the name was never recorded. As -1 is less than any
    // real index, check that a name is present before relying on a less-than comparison.
    int IndexOf(const std::string& name) const {
        auto it = std::find(calls.begin(), calls.end(), name);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
};

class LaunchTest : public ::testing::Test {
protected:
    // Set the recorder's flags before calling this, as `Wire` reads `useAgreementGate` only when
    // it runs.
    void BootWith() {
        game.SetWiring([this] { rec.Wire(); });
        ASSERT_TRUE(game.Boot());
    }
    // Members are destroyed in reverse order of declaration, so this has to stay above `game`.
    Recorder rec;  // outlives the game: quitting still calls into it
    TestGame game;
};

}  // namespace

TEST_F(LaunchTest, CreationStepsLogTheBannerAndOpenTheLoadingWindow) {
    BootWith();
    Launch* launch = Launch::Instance();
    ASSERT_TRUE(launch);
    EXPECT_TRUE(launch->GetComponent<CoDelegator>());
    EXPECT_TRUE(launch->gameObject().survivesLoad());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    // Starting at -1 makes a missing banner fail the first check below; the second then requires
    // the version to be the very next log line.
    int banner = -1, version = -1;
    for (size_t i = 0; i < game.Logs().size(); ++i) {
        if (game.Logs()[i].text == " Launch Awake Begin......") banner = static_cast<int>(i);
        if (game.Logs()[i].text == " ZoFrameWork Version:0.2.7") version = static_cast<int>(i);
    }
    EXPECT_GE(banner, 0);
    EXPECT_EQ(version, banner + 1);
    // No frame has been stepped yet, so the list holds just the switch to the loading state and
    // none of the start-up rows.
    std::vector<std::string> expected{"close0", "close1", "close2", "close3", "close4", "open:Loading"};
    EXPECT_EQ(rec.calls, expected);
}

TEST_F(LaunchTest, StartUpRunsOneRowPerFrameWithTenReports) {
    BootWith();
    rec.calls.clear();
    // Frame 1: Start launches the routine, which runs row 0 at once.
    const std::vector<std::string> rows{"RefData",    "Language",    "",        "", "Factory", "Tutorial",
                                        "CameraView", "FactoryView", "ADReward"};
    // Row n runs in frame n + 1 and leaves the counter at n + 1: Factory, row 4, runs in the fifth
    // frame and leaves it at 5. Rows without a name have no recorded step, so only their counter
    // is checked.
    for (size_t row = 0; row < rows.size(); ++row) {
        game.Step();
        EXPECT_EQ(Launch::Instance()->currentStep, static_cast<int>(row + 1)) << "row " << row;
        if (!rows[row].empty()) {
            EXPECT_EQ(rec.Count(rows[row]), 1) << rows[row];
        }
    }
    EXPECT_EQ(rec.Count("MyAd"), 1);
    // MyAd was registered before ADReward but with the higher order number, so running directly
    // after it proves that the row sorts by that number.
    EXPECT_EQ(rec.IndexOf("ADReward") + 1, rec.IndexOf("MyAd"));
    // Nine frames have run rows 0 to 8; the agreement step belongs to the tenth.
    EXPECT_EQ(rec.Count("FirstStartTip"), 0);

    ASSERT_TRUE(game.StepUntilReady(120));
    EXPECT_EQ(Launch::Instance()->currentStep, 10);
    ASSERT_EQ(rec.progress.size(), 10u);
    // Reports run from 0.1 to 1.0; the third one, 0.3, goes with the "3 / 10" line looked for
    // below.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(rec.progress[i], static_cast<float>(i + 1) / 10.0f);
    // The last report follows the main window opening; play starts the frame after.
    int openMain = rec.IndexOf("open:Main");
    // Once this index is known to be real, the chain of less-than checks below also proves that
    // each later name was recorded, since a missing one would give -1.
    ASSERT_GE(openMain, 0);
    EXPECT_EQ(rec.calls[openMain + 1], "progress");
    EXPECT_LT(rec.IndexOf("open:Main"), rec.IndexOf("TutorialStartBattle"));
    EXPECT_LT(rec.IndexOf("TutorialStartBattle"), rec.IndexOf("OfflineInit"));
    EXPECT_LT(rec.IndexOf("OfflineInit"), rec.IndexOf("Worker"));
    EXPECT_EQ(rec.nextSchedule, 1);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_TRUE(game.HasLog("Launch init complete!"));
    EXPECT_TRUE(game.HasLog("3 / 10"));
}

TEST_F(LaunchTest, FrameLoopDrivesNothingUntilReadyThenModelBeforeViews) {
    BootWith();
    // Nine of these frames go to the first nine rows and the other eleven fall inside the
    // half-second wait, so start-up is still under way.
    game.Step(20);
    EXPECT_EQ(rec.Count("u:Factory"), 0) << "start-up has not finished";
    ASSERT_TRUE(game.StepUntilReady(120));
    // Drops the start-up entries, so the list can be compared exactly with two whole frames of
    // updates.
    rec.calls.clear();
    game.Step(2);
    std::vector<std::string> frame{"u:Factory",    "u:ADReward",    "u:MyAd",
                                   "u:CameraView", "u:FactoryView", "u:Worker"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(rec.calls, expected);
}

TEST_F(LaunchTest, WithoutTheAgreementStartUpHoldsAtNineOfTen) {
    rec.useAgreementGate = true;
    rec.agreementGiven = false;
    BootWith();
    // Far more frames than the half-second wait needs, so it is the missing agreement that holds
    // start-up, not the timer.
    game.Step(200);
    EXPECT_EQ(Launch::Instance()->currentStep, 9);
    // The start-up step and the bound placement record under different names, which shows that
    // each was reached exactly once.
    EXPECT_EQ(rec.Count("FirstStartTip"), 1);
    EXPECT_EQ(rec.Count("placement:FirstStartTip"), 1);
    EXPECT_EQ(rec.Count("open:Main"), 0);
    EXPECT_EQ(rec.Count("Worker"), 0);
    EXPECT_FALSE(Launch::Instance()->isAllInit);

    rec.agreementGiven = true;
    game.Step(20);  // under the half second the SDK start waits
    EXPECT_EQ(Launch::Instance()->currentStep, 9);
    ASSERT_TRUE(game.StepUntilReady(60));
    EXPECT_LT(rec.IndexOf("SdkInit"), rec.IndexOf("open:Main"));
}

TEST_F(LaunchTest, AnAcceptedAgreementStillWaitsHalfASecond) {
    BootWith();
    int frames = 0;
    while (Launch::Instance()->currentStep < 9) game.Step();
    // Counts the frames spent at step 9. The limit of 200 ends the loop if start-up never moves
    // on, and the upper bound below then fails.
    while (Launch::Instance()->currentStep == 9 && frames < 200) {
        game.Step();
        ++frames;
    }
    // The small allowance absorbs rounding in the float time. With a step of 1/60 s, for example,
    // half a second is 30 frames, which leaves three spare under the limit of 33.
    EXPECT_GE(frames * game.fixedDt(), 0.5f - 1e-4f);
    EXPECT_LE(frames, 33);
}

TEST_F(LaunchTest, FocusLossAndPauseSaveAndFlushEachTimeFocusGainSaysSo) {
    BootWith();
    ASSERT_TRUE(game.StepUntilReady());
    engine::AppEvents::RaiseFocus(false);
    EXPECT_EQ(rec.trySave, 1);
    {
        // What the handler wrote is on disk already, without any further flush.
        engine::KeyValueStore other;
        // Opens the same file through a second store while the game still runs, so the value read
        // comes from disk and not from the game's memory.
        ASSERT_TRUE(other.Open(game.dataDir() + "/save.db"));
        // A missing key reads as 0 and fails, because the first save request wrote 1.
        EXPECT_EQ(other.GetInt("saved_by_handler").value_or(0), 1);
    }
    engine::AppEvents::RaisePause(true);
    EXPECT_EQ(rec.trySave, 2);
    engine::AppEvents::RaisePause(false);
    EXPECT_EQ(rec.trySave, 2) << "resuming does nothing";
    engine::AppEvents::RaiseFocus(true);
    EXPECT_EQ(rec.focusOn, 1);
    EXPECT_EQ(rec.trySave, 2);
    EXPECT_EQ(rec.Count("offline:pause"), 1);
    EXPECT_EQ(rec.Count("offline:resume"), 1);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game) << "pausing leaves the play state";

    // Quitting asks for a save and also runs the offline pause step again, hence a third save and
    // a second "offline:pause".
    engine::AppEvents::RaiseQuit();
    EXPECT_EQ(rec.trySave, 3);
    EXPECT_EQ(rec.Count("offline:pause"), 2);
}

TEST_F(LaunchTest, SwitchingToTheCurrentStateIsReportedButStillReopens) {
    BootWith();
    rec.calls.clear();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    EXPECT_TRUE(game.HasLog("The Same State, Please Check Code"));
    EXPECT_EQ(rec.Count("open:Loading"), 1);
    EXPECT_EQ(rec.Count("close4"), 1);
    // Switching to the same state still moves the current state into the previous one, so both are
    // now Loading.
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    EXPECT_EQ(rec.Count("open:Loading"), 1);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

// A second Launch (a start scene holding two, or one that nests itself) removes itself; it must neither
// run start-up a second time nor leave a routine behind that resumes on the freed object.
TEST_F(LaunchTest, ASecondLaunchRemovesItselfAndStartsNothing) {
    BootWith();
    Launch* first = Launch::Instance();
    engine::GameObject* dup = engine::Scene::Current().CreateObject("Launch (2)");
    dup->AddComponent<Launch>();
    // Logged before any frame is stepped, so the duplicate is detected while the component is
    // being added.
    EXPECT_TRUE(game.HasLog("has instance destory Launch"));
    ASSERT_TRUE(game.StepUntilReady(120));
    EXPECT_EQ(Launch::Instance(), first);
    EXPECT_EQ(engine::Scene::Current().Find("Launch (2)"), nullptr);
    EXPECT_EQ(rec.Count("RefData"), 1);
    ASSERT_EQ(rec.progress.size(), 10u);
    EXPECT_EQ(first->currentStep, 10);
    // Frames past the end of start-up give a leftover routine the chance to resume; it would show
    // up as an eleventh report.
    game.Step(10);
    EXPECT_EQ(rec.progress.size(), 10u);
}

TEST_F(LaunchTest, AStartSceneThatNestsItselfStartsUpOnce) {
    // The shipped assets, with a start scene that holds a Launch and then itself.
    namespace fs = std::filesystem;
    // The Scene folder is a real directory and the other asset entries are links, so only the
    // start scene differs from the shipped assets.
    const fs::path assets = fs::path(game.dataDir()) / "assets";
    fs::create_directories(assets / "Scene");
    const char* source = std::getenv("SW_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const auto& entry : fs::directory_iterator(fs::path(source) / "assets"))
        if (entry.path().filename() != "Scene")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the boot reads it.
    std::ofstream(assets / "Scene/Main.prefab.json")
        << R"({"name": "Main", "children": [{"name": "Launch", "components": [{"type": "Launch"}]},)"
        << R"({"prefab": "Scene/Main"}]})";
    // Does the work of `BootWith` by hand because this boot needs its own assets argument.
    game.SetWiring([this] { rec.Wire(); });
    ASSERT_TRUE(game.Boot({"--assets", assets.string()}));
    // More than one removal shows that the nesting was really expanded over several levels and not
    // simply ignored.
    EXPECT_GT(game.CountLog("has instance destory Launch"), 1);
    ASSERT_TRUE(game.StepUntilReady(120));
    EXPECT_EQ(rec.Count("RefData"), 1);
    EXPECT_EQ(rec.progress.size(), 10u);
    game.Step(5);
    int launches = 0;
    for (engine::GameObject* root : engine::Scene::Current().roots())
        launches += static_cast<int>(root->GetComponentsInChildren<Launch>().size());
    EXPECT_EQ(launches, 1);
}

TEST_F(LaunchTest, ProgressSurvivesARestart) {
    BootWith();
    ASSERT_TRUE(game.StepUntilReady());
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 3);
    ASSERT_TRUE(game.Restart());
    // The fallback of 1 differs from the stored 3, so a lost value cannot pass for a kept one.
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 1), 3);
    EXPECT_EQ(Launch::Instance()->currentStep, 0) << "a fresh start-up";
}

// What the layers of this build register, row by row and slot by slot; registering again changes nothing
// and the reset between tests drops it all.
TEST(LaunchStepsTest, TheLayersFillTheirRowsAndSlotsOnceAndTheResetClearsThem) {
    TestGame game;
    ASSERT_TRUE(game.Boot());
    // The boot has already registered the layers, as no wiring was set here; this second call must
    // leave the lists below without duplicates.
    RegisterGameLayers();
    using Names = std::vector<std::string>;
    const std::vector<std::pair<StartupRow, Names>> rows{
        {StartupRow::RefData, {"RefDataMgr.InitBasic"}},
        {StartupRow::Language, {"LanguageMgr.Init"}},
        {StartupRow::ObjectPool, {"ObjectPool.Init"}},
        {StartupRow::Time, {"TimeMgr.Init"}},
        {StartupRow::Factory, {"FactoryMgr.Init"}},
        {StartupRow::CameraView, {"CameraViewMgr.Init"}},
        {StartupRow::FactoryView, {"FactoryViewMgr.Init", "SSWindow.Prepare"}},
        {StartupRow::AdRewards, {"ADRewardMgr.Init", "MyAdManager.Init", "AdsWindow.Init"}},
        {StartupRow::MainState, {"GameStateMgr.SwitchState(Main)", "StartupTime"}},
        {StartupRow::Play, {"BattleMgr.StartBattle", "WorkerMgr.Init", "SoundFx.Init", "PlayableCheck"}},
    };
    for (const auto& [row, names] : rows)
        EXPECT_EQ(LaunchSteps::StartupNames(row), names) << static_cast<int>(row);
    EXPECT_EQ(
        LaunchSteps::UpdateNames(),
        (Names{"TimeMgr.Update", "FactoryMgr.Update", "OfflineMgr.Update", "ADRewardMgr.Update",
               "MyAdManager.Update", "CameraViewMgr.Update", "FactoryViewMgr.Update", "WorkerMgr.Update"}));

    // A later layer takes its row and slot; a second registration under the same order replaces.
    LaunchSteps::AddStartup(StartupRow::Play, 1, "WorkerMgr.Init", [] {});
    LaunchSteps::AddStartup(StartupRow::Play, 1, "WorkerMgr.Init (again)", [] {});
    // The replacement keeps second place, and its neighbours are untouched.
    EXPECT_EQ(LaunchSteps::StartupNames(StartupRow::Play),
              (Names{"BattleMgr.StartBattle", "WorkerMgr.Init (again)", "SoundFx.Init", "PlayableCheck"}));

    SingletonRegistry::ResetAllForTests();
    // Walks all row numbers rather than the table above, so rows missing from the table are
    // checked too.
    for (int row = 0; row < kStartupRowCount; ++row)
        EXPECT_TRUE(LaunchSteps::StartupNames(static_cast<StartupRow>(row)).empty()) << row;
    EXPECT_TRUE(LaunchSteps::UpdateNames().empty());
}
